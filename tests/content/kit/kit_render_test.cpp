// The kit car drawn with GL offscreen on its test track: the rear lights shine brighter
// while the car brakes than while it drives, and a skid mark darkens the asphalt at its
// alpha instead of painting it black. With KB_RENDER_TEST_SHOTS=<folder> the frames are
// also written there to look at.
#include <gtest/gtest.h>

#include "content/assets.h"
#include "content/kit/kit_car.h"
#include "content/kit/test_track.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/input/input_state.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/physics/physics.h"
#include "platform/render/gl_fixture.h"

namespace kb::test {
namespace {

// Mean colour of a small patch round the pixel that shows `world`.
Color Patch(const PixelImage& img, const Camera& cam, const Vector3& world, int half = 2) {
  const Vector3 p = cam.WorldToScreenPoint(world);
  const int cx = static_cast<int>(p.x), cy = img.height - 1 - static_cast<int>(p.y);
  Color sum{0, 0, 0, 0};
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const Color c = PixelAt(img, x, y);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
      ++n;
    }
  return n ? Color{sum.r / n, sum.g / n, sum.b / n, 1} : Color{0, 0, 0, 0};
}

TEST(KitRender, BrakeLightsBrightenAndSkidMarksBlendIntoTheRoad) {
  GlScene s(GlApi::Core33, 480, 270);
  KB_SKIP_WITHOUT_GL(s);
  InputState input;
  Physics physics;
  s.engine.services().input = &input;
  s.engine.services().physics = &physics;
  s.engine.AddModule(&physics);
  content::BuildTestTrack(s.engine);
  s.engine.CreateObject("Sky").AddComponent<SkySystem>().SetHour(13);
  content::Assets assets;
  GameObject& car = s.engine.Instantiate(content::KitCarTemplate(assets), {0, 0.6f, 0}, {});
  car.transform().Find("ChaseRig")->gameObject().SetActive(false);  // the test holds the view
  Camera& cam = s.MainCamera({0, 1.4f, -8}, {0, 0.7f, -2});
  cam.fieldOfView = 40;
  auto step = [&](int frames) {
    for (int k = 0; k < frames; ++k) {
      input.BeginFrame(1.0f / 60.0f);
      s.engine.Tick(1.0f / 60.0f);
    }
  };
  step(90);  // settled, held by the brake
  game::car& kit = *car.GetComponent<game::car>();
  ASSERT_TRUE(kit.braked);

  // A strip of skid mark on the asphalt beside the car.
  auto& marks = *car.transform().Find("WheelFL")->gameObject().GetComponent<game::skidMarks>();
  for (float z : {-5.0f, -4.4f, -3.8f, -3.2f}) {
    marks.hit.point = {-1.0f, 0, z};
    marks.SkidMesh();
  }
  marks.skidding = 0;
  step(1);
  const PixelImage braked = s.Shot("kit_braked");
  const Color mark = Patch(braked, cam, {-1.0f, 0.01f, -4.1f}, 1);
  const Color road = Patch(braked, cam, {-1.7f, 0, -4.1f});

  input.KeyDown("Up");
  step(3);
  ASSERT_FALSE(kit.braked);
  const PixelImage driving = s.Shot("kit_driving");

  for (const char* name : {"BackLightL", "BackLightR"}) {
    const Vector3 lens = car.transform().Find(name)->position() + Vector3{0, 0.07f, -0.04f};
    const Color on = Patch(braked, cam, lens), off = Patch(driving, cam, lens);
    EXPECT_GT(on.r, off.r + 0.12f) << name << ": braking " << on.r << ", driving " << off.r;
    EXPECT_GT(off.r, off.g + 0.3f) << name << " still glows red while driving";
  }
  // The wheel's face shows a rim, not a plain grey disc.
  const auto& wheelMats = car.transform()
                              .Find("WheelFLModel")
                              ->gameObject()
                              .GetComponent<MeshRenderer>()
                              ->sharedMaterials();
  ASSERT_EQ(wheelMats.size(), 2u);
  EXPECT_NE(wheelMats[1]->mainTexture(), nullptr) << "the rim is painted on the wheel's face";
  // Blended at its alpha the mark is darker than the road but keeps some of it.
  EXPECT_LT(Luma(mark), 0.8f * Luma(road)) << Luma(mark) << " on " << Luma(road);
  EXPECT_GT(Luma(mark), 0.25f * Luma(road)) << "not solid black: " << Luma(mark);
}

}  // namespace
}  // namespace kb::test
