// Skid marks as the player sees them, drawn with GL offscreen: the car stands on its
// brakes on a city avenue, and the road behind it is darker where its tyres slid than in the
// same view with the marks taken away. With KB_RENDER_TEST_SHOTS=<folder> the two frames
// are written there to look at.
#include <gtest/gtest.h>

#include <memory>

#include "content/car/car_art.h"
#include "content/car/player_car.h"
#include "content/car/tyre_marks.h"
#include "content/world/city_art.h"
#include "content/world/environment.h"
#include "game/vehicle/TyreMarks.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/gl_fixture.h"

namespace kb::test {
namespace {

// Pixels much darker than the road's asphalt, in the middle of the frame.
int DarkPixels(const PixelImage& img) {
  int n = 0;
  for (int y = 60; y < img.height; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) n += Luma(PixelAt(img, x, y)) < 0.12f;
  return n;
}

TEST(CarMarksShot, AHardStopLeavesDarkStripsOnTheRoad) {
  GlScene s(GlApi::Core33, 640, 360);
  KB_SKIP_WITHOUT_GL(s);
  Physics physics;
  s.engine.services().physics = &physics;
  s.engine.AddModule(&physics);
  s.engine.Instantiate(content::EnvironmentTemplate(std::make_shared<content::CityArt>()));
  s.engine.CreateObject("Sky").AddComponent<SkySystem>().SetHour(13);
  GameObject& car =
      s.engine.Instantiate(content::PlayerCarTemplate(std::make_shared<content::CarArt>()),
                           {2.5f, 0.2f, -160}, Quaternion::identity());
  content::AddTyreMarks(s.engine, car);
  CarController& controller = *car.GetComponent<CarController>();
  controller.playerControlled = false;
  Camera& cam = s.MainCamera();
  s.Frame(30);
  controller.input = {0, 1, 0, false};
  for (int i = 0; i < 60 * 12 && controller.speedKmh() < 70; ++i) s.Frame();
  controller.input = {0, 0, 1, false};
  for (int i = 0; i < 60 * 8 && controller.speedKmh() > 0.5f; ++i) s.Frame();
  controller.input = {};
  GameObject* marks = s.engine.Find("TyreMarks");
  ASSERT_NE(marks, nullptr);
  ASSERT_GT(marks->GetComponent<game::TyreMarks>()->liveCount(), 10);

  // Looking down at the road just behind the stopped car.
  const Vector3 at = car.transform().position();
  cam.transform().setPosition(at + Vector3(0, 7, -9));
  cam.transform().LookAt(at + Vector3(0, 0, -7));
  s.Frame(2);
  const PixelImage with = s.Shot("car_marks");
  marks->SetActive(false);
  s.Frame(2);
  const PixelImage without = s.Shot("car_marks_none");
  const int marked = DarkPixels(with), clean = DarkPixels(without);
  EXPECT_GT(marked, clean + 2000) << "marked " << marked << ", clean " << clean;
}

}  // namespace
}  // namespace kb::test
