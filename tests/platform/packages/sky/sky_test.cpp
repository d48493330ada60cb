// The hour of day: where the sun stands and how the sky, ambient light and fog look,
// and how the sky system hands that to the renderer.
#include "platform/packages/sky/sky.h"

#include <gtest/gtest.h>

#include "platform/render/gl_fixture.h"

namespace kb::test {
namespace {

struct HourCase {
  float hour;
  bool night;          // the moon lights the scene
  float minElevation;  // sun, degrees
  float maxElevation;
  float minSkyLuma;  // zenith
  float maxSkyLuma;
};

class SkyHours : public ::testing::TestWithParam<HourCase> {};

TEST_P(SkyHours, SunSkyAndLight) {
  const HourCase c = GetParam();
  SkyState s = SkyState::At(c.hour);
  EXPECT_EQ(s.moonlight, c.night) << c.hour;
  EXPECT_GE(s.sunElevation, c.minElevation) << c.hour;
  EXPECT_LE(s.sunElevation, c.maxElevation) << c.hour;
  EXPECT_GE(Luma(s.skyZenith), c.minSkyLuma) << c.hour;
  EXPECT_LE(Luma(s.skyZenith), c.maxSkyLuma) << c.hour;
  EXPECT_NEAR(s.toSun.magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(std::asin(s.toSun.y) * Mathf::Rad2Deg, s.sunElevation, 0.01f);
  if (c.night) {
    EXPECT_LT(s.lightIntensity, 0.3f) << "moonlight is faint";
    EXPECT_LT(Luma(s.ambient), 0.1f);
    EXPECT_LT(s.lightDirection.y, 0.0f) << "the moon shines down";
  } else if (s.sunElevation > 20.0f) {
    EXPECT_GT(s.lightIntensity, 0.9f);
    EXPECT_GT(Luma(s.ambient), 0.3f);
    EXPECT_NEAR(Vector3::Dot(s.lightDirection, s.toSun), -1.0f, 1e-4f);
  }
  EXPECT_EQ(s.fogColor, s.skyHorizon);
  EXPECT_LT(s.fogStart, s.fogEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkyHours,
    ::testing::Values(HourCase{0.0f, true, -62.1f, -61.9f, 0.0f, 0.05f},
                      HourCase{6.0f, false, -0.01f, 0.01f, 0.05f, 0.45f},  // sunrise
                      HourCase{12.0f, false, 61.9f, 62.1f, 0.35f, 1.0f},
                      HourCase{13.0f, false, 55.0f, 62.0f, 0.35f, 1.0f},    // afternoon
                      HourCase{18.0f, false, -0.01f, 0.01f, 0.05f, 0.45f},  // sunset
                      HourCase{20.0f, true, -40.0f, -25.0f, 0.0f, 0.05f},   // night
                      HourCase{24.0f, true, -62.1f, -61.9f, 0.0f, 0.05f},
                      HourCase{25.0f, true, -61.0f, -58.0f, 0.0f, 0.05f},    // wraps to 1:00
                      HourCase{-4.0f, true, -40.0f, -25.0f, 0.0f, 0.05f}));  // wraps to 20:00

TEST(SkyHours, TheSunCrossesFromEastToWest) {
  EXPECT_GT(SkyState::At(7).toSun.x, 0.5f);  // morning: east is +X
  EXPECT_LT(SkyState::At(17).toSun.x, -0.5f);
  EXPECT_LT(SkyState::At(12).toSun.z, -0.4f);  // noon: behind a camera that looks along +Z
  // Dusk reddens the horizon.
  Color dusk = SkyState::At(18.1f).skyHorizon;
  EXPECT_GT(dusk.r, dusk.b);
  Color day = SkyState::At(13).skyHorizon;
  EXPECT_GT(day.b, day.r);
}

struct SkyScene : RenderScene {
  SkySystem& sky = engine.CreateObject("Sky").AddComponent<SkySystem>();
};

TEST(SkySystem, WritesTheRenderersLightingAndTheSun) {
  SkyScene s;
  s.sky.SetHour(13.0f);
  Light* sun = s.renderer.sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun, s.sky.sun.get());
  EXPECT_EQ(sun->gameObject().name(), "Sun");
  SkyState want = SkyState::At(13.0f);
  EXPECT_LT((sun->direction() - want.lightDirection).magnitude(), 1e-4f);
  EXPECT_EQ(sun->color, want.lightColor);
  EXPECT_EQ(s.renderer.lighting().ambient, want.ambient);
  EXPECT_EQ(s.renderer.lighting().skyZenith, want.skyZenith);
  EXPECT_EQ(s.renderer.lighting().fogEnd, want.fogEnd);

  // Written as a field, the hour is applied before the frame is drawn.
  s.sky.hour = 20.0f;
  s.Frame();
  EXPECT_EQ(s.renderer.lighting().ambient, SkyState::At(20.0f).ambient);
  EXPECT_TRUE(s.sky.state().moonlight);
  EXPECT_FALSE(s.renderer.lighting().sunDisc);
}

TEST(SkySystem, AnHourThatIsNotANumberIsRefused) {
  SkyScene s;
  s.sky.SetHour(9.0f);
  LogCapture capture;
  s.sky.SetHour(std::nanf(""));
  EXPECT_FLOAT_EQ(s.sky.hour, 9.0f);
  EXPECT_FLOAT_EQ(s.sky.state().hour, 9.0f);
  EXPECT_TRUE(capture.Saw("not a number"));
  s.sky.SetHour(30.0f);
  EXPECT_FLOAT_EQ(s.sky.hour, 6.0f);
}

TEST(SkySystem, UsesALightItIsGiven) {
  SkyScene s;
  GameObject& moonAndSun = s.engine.CreateObject("Sky Light");
  Light& l = moonAndSun.AddComponent<Light>();
  s.sky.sun = &l;
  s.sky.SetHour(13.0f);
  EXPECT_EQ(s.renderer.sun(), &l);
  EXPECT_FLOAT_EQ(l.intensity, SkyState::At(13.0f).lightIntensity);
}

// The render smoke test: a lit cube in front of the camera on the sky, at 13:00 and at
// 20:00, with a desktop GL context and with a GLES 3.0 one.
class DayAndNight : public ::testing::TestWithParam<GlApi> {};

struct Frame {
  Color centre;
  Color corners[4];
};

Frame DrawAt(GlScene& s, float hour, const char* name) {
  s.engine.CreateObject("Sky").AddComponent<SkySystem>().SetHour(hour);
  s.MainCamera({0, 0.5f, -4}, {0, 0, 0});
  auto mat = std::make_shared<Material>("Standard", "Grey");
  mat->setColor({0.8f, 0.8f, 0.8f});
  s.Object("Cube", CubeMesh(1.5f), mat);
  s.Frame();
  PixelImage img = s.Shot(name);
  Frame f;
  f.centre = PixelAt(img, img.width / 2, img.height / 2);
  Camera& cam = *s.renderer.mainCamera();
  int i = 0;
  for (auto [x, y] : {std::pair{1, 1},
                      {img.width - 2, 1},
                      {1, img.height - 2},
                      {img.width - 2, img.height - 2}}) {
    f.corners[i] = PixelAt(img, x, y);
    Vector3 o, d;
    cam.ScreenPointToRay({x + 0.5f, img.height - 1 - y + 0.5f}, o, d);
    Color sky = SkyColorAt(s.renderer.lighting(), d);
    EXPECT_LT(ColorDistance(f.corners[i], sky), 0.03f)
        << "hour " << hour << " corner " << i << ": " << f.corners[i].r << " " << f.corners[i].g
        << " " << f.corners[i].b << " vs sky " << sky.r << " " << sky.g << " " << sky.b;
    ++i;
  }
  return f;
}

TEST_P(DayAndNight, LitCubeOnTheSky) {
  Frame day, night;
  {
    GlScene s(GetParam());
    KB_SKIP_WITHOUT_GL(s);
    day = DrawAt(s, 13.0f, "day");
  }
  {
    GlScene s(GetParam());
    KB_SKIP_WITHOUT_GL(s);
    night = DrawAt(s, 20.0f, "night");
  }
  // Day: the cube's face is lit well above the ambient light alone; the sky is blue.
  EXPECT_GT(Luma(day.centre), 0.5f);
  EXPECT_GT(day.corners[0].b, day.corners[0].r);
  EXPECT_GT(Luma(day.corners[0]), 0.35f);
  // Night: dark sky, a dim cube; everything darker than by day.
  EXPECT_LT(Luma(night.centre), 0.2f);
  EXPECT_LT(Luma(night.corners[0]), 0.1f);
  EXPECT_GT(Luma(day.centre), 3 * Luma(night.centre));
  // The cube stands out from the sky in both.
  EXPECT_GT(ColorDistance(day.centre, day.corners[0]), 0.1f);
  EXPECT_GT(ColorDistance(night.centre, night.corners[2]), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Contexts, DayAndNight, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         [](const ::testing::TestParamInfo<GlApi>& i) {
                           return i.param == GlApi::Gles30 ? "GLES30" : "GL33";
                         });

}  // namespace
}  // namespace kb::test
