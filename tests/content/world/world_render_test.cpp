// The city drawn with GL offscreen, by day and by night: the view from behind a car on
// a street looks like a town (sky above, road below, buildings either side) and lit
// windows and lamps carry the night. With KB_RENDER_TEST_SHOTS=<folder> the frames are
// also written there to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/car/chase_car.h"
#include "content/car/player_car.h"
#include "content/world/checkpoint_gate.h"
#include "content/world/city_art.h"
#include "content/world/environment.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/physics/physics.h"
#include "platform/render/gl_fixture.h"

namespace kb::test {
namespace {

struct View {
  const char* name;
  Vector3 eye, target;
};

// A street view down an avenue, the ring road's corner, and a look over downtown.
const View kViews[] = {
    {"avenue", {2.5f, 2.2f, -150}, {2.5f, 1.5f, -100}},
    {"ring", {300 - 2.5f, 2.4f, 150}, {290, 1.5f, 220}},
    {"downtown", {-40, 40, -170}, {20, 10, -20}},
    {"park", {-95, 2.2f, 95}, {-90, 1.8f, 150}},
    {"carpark", {-50, 6.0f, -196}, {-50, 0.5f, -150}},
};

class CityShots : public ::testing::TestWithParam<bool> {};

float MeanLuma(const PixelImage& img, int y0, int y1, int x0, int x1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      sum += Luma(PixelAt(img, x, y));
      ++n;
    }
  return n ? static_cast<float>(sum / n) : 0;
}

TEST_P(CityShots, StreetViews) {
  const bool night = GetParam();
  GlScene s(GlApi::Core33, 640, 360);
  KB_SKIP_WITHOUT_GL(s);
  Physics physics;
  s.engine.services().physics = &physics;
  s.engine.AddModule(&physics);
  auto art = std::make_shared<content::CityArt>();
  art->SetNight(night);
  s.engine.Instantiate(content::EnvironmentTemplate(art));
  // A car on the avenue with the chase car and a checkpoint ahead of it.
  const content::Pose start{{2.5f, 0.2f, -160}, 0};
  auto carArt = std::make_shared<content::CarArt>();
  carArt->nightSwitch().Apply(night);
  GameObject& car =
      s.engine.Instantiate(content::PlayerCarTemplate(carArt), start.position, start.rotation());
  s.engine.Instantiate(content::ChaseCarTemplate(carArt), {-2.5f, 0.16f, -135},
                       Quaternion::Euler(0, 180, 0));
  s.engine.Instantiate(content::CheckpointGateTemplate(), {0, 0.03f, -112}, Quaternion::identity());
  GameObject& skyObj = s.engine.CreateObject("Sky");
  SkySystem& sky = skyObj.AddComponent<SkySystem>();
  sky.SetHour(night ? 20.0f : 13.0f);
  s.renderer.quality().SetQualityLevel(4);
  Camera& cam = s.MainCamera();
  cam.fieldOfView = 55;
  // Every view when the frames are wanted to look at; the street view the checks need
  // otherwise (software GL is slow).
  const bool allViews = std::getenv("KB_RENDER_TEST_SHOTS") != nullptr;
  if (allViews) {
    s.Frame(30);  // the car settles on its wheels
    Transform& chaseView = *car.transform().Find("CameraRig/ChaseView");
    cam.transform().SetPositionAndRotation(chaseView.position(), chaseView.rotation());
    s.Frame(2);
    s.Shot(std::string("city_car") + (night ? "_night" : "_day"));
    cam.transform().setPosition(start.position + Vector3(4.5f, 1.6f, 5.5f));
    cam.transform().LookAt(start.position + Vector3(0, 0.6f, 0));
    s.Frame(2);
    s.Shot(std::string("city_car_close") + (night ? "_night" : "_day"));
  }
  for (const View& v : kViews) {
    if (!allViews && std::string(v.name) != "avenue") continue;
    cam.transform().setPosition(v.eye);
    cam.transform().LookAt(v.target);
    s.Frame(2);
    PixelImage img = s.Shot(std::string("city_") + v.name + (night ? "_night" : "_day"));
    ASSERT_EQ(img.width, 640);
    if (std::string(v.name) != "avenue") continue;
    // Down the avenue: sky at the top of the middle, road at the bottom of the middle. By
    // day the sky is bright and the road darker; by night the scene is dark but not black,
    // and lit windows stand out.
    float sky = MeanLuma(img, 0, 20, 300, 340), road = MeanLuma(img, 330, 360, 280, 360);
    float all = MeanLuma(img, 0, 360, 0, 640);
    if (!night) {
      EXPECT_GT(sky, 0.45f);
      EXPECT_LT(road, sky - 0.1f);
    } else {
      EXPECT_LT(all, 0.3f);
      EXPECT_GT(all, 0.02f);
      int bright = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) bright += Luma(PixelAt(img, x, y)) > 0.5f;
      EXPECT_GT(bright, 640 * 2) << "lit windows";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, CityShots, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Night" : "Day"; });

}  // namespace
}  // namespace kb::test
