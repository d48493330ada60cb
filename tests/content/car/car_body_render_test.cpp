// The player's car drawn with GL offscreen: at night both headlamps and both tail lamps
// glow, in white and in red, where they are seen from ahead and from behind; by day they
// stay lenses. With KB_RENDER_TEST_SHOTS=<folder> the frames are written there.
#include <gtest/gtest.h>

#include "content/car/car_art.h"
#include "content/car/car_meshes.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace kb::test {
namespace {

constexpr int kW = 640, kH = 360;

struct Street {
  GlScene s{GlApi::Core33, kW, kH};
  std::shared_ptr<content::CarArt> art = std::make_shared<content::CarArt>();
  Light* sun = nullptr;

  Street() {
    if (!s.ok) return;
    auto road = std::make_shared<Material>("Standard", "Road");
    road->setColor(Color::rgb8(90, 92, 96));
    s.Object("Road", QuadMesh(60, 60), road, {0, 0, 0});
    sun = &s.Sun({0.4f, -0.7f, 0.6f});
    // The player's shell and cabin on the road (its root rides 0.13 m up).
    GameObject& car = s.engine.CreateObject("Car");
    car.transform().setPosition({0, 0.13f, 0});
    GameObject& shell = Part(car, "Shell", content::MakeCarShell(), art->playerBody);
    shell.GetComponent<MeshRenderer>()->setSharedMaterials(
        {art->playerBody, art->trim, art->glass, art->headlight, art->taillight});
    Part(car, "Mirrors", content::MakeCarMirrors(), art->chrome);
    Part(car, "Interior", content::MakeCarInterior(), art->interior);
    auto wheel = content::MakeWheelMesh();
    for (float x : {-0.78f, 0.78f})
      for (float z : {-1.3f, 1.3f})
        Part(car, "Wheel", wheel, art->tyre, {x, 0.2f, z})
            .GetComponent<MeshRenderer>()
            ->setSharedMaterials({art->tyre, art->playerWheel});
  }

  /// A part of `car` at `local` in the car's space.
  GameObject& Part(GameObject& car, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> mat, const Vector3& local = {}) {
    GameObject& go = s.Object(name, std::move(mesh), std::move(mat), {}, &car.transform());
    go.transform().setLocalPosition(local);
    return go;
  }

  void Night(bool night) {
    Lighting& l = s.renderer.lighting();
    l.ambient = night ? Color{0.05f, 0.05f, 0.08f, 1} : Color{0.36f, 0.39f, 0.46f, 1};
    l.skyZenith = l.skyHorizon = l.fogColor =
        night ? Color{0.02f, 0.02f, 0.05f, 1} : Color{0.6f, 0.7f, 0.85f, 1};
    sun->intensity = night ? 0.05f : 1.0f;
    art->nightSwitch().Apply(night);
  }

  PixelImage Look(const Vector3& from, const Vector3& at, bool night, const std::string& name) {
    Night(night);
    Camera* cam = s.renderer.mainCamera();
    if (!cam) cam = &s.MainCamera(from, at);
    cam->transform().setPosition(from);
    cam->transform().LookAt(at);
    s.Frame(2);
    return s.Shot(name);
  }
};

struct LampCase {
  const char* name;
  Vector3 from;
  bool red;  // tail lamps, else headlamps
};

class CarLamps : public ::testing::TestWithParam<LampCase> {};

TEST_P(CarLamps, GlowAtNightOnBothSides) {
  const LampCase& c = GetParam();
  Street st;
  KB_SKIP_WITHOUT_GL(st.s);
  const Vector3 at{0, 0.7f, 0};
  const PixelImage day = st.Look(c.from, at, false, std::string("car_") + c.name + "_day");
  const PixelImage dark = st.Look(c.from, at, true, std::string("car_") + c.name + "_night");
  // The same night with the lamps left on their day glow: what changes is the lamps.
  const content::NightSwitch& sw = st.art->nightSwitch();
  for (size_t i = 0; i < sw.materials.size(); ++i)
    if (sw.materials[i] == st.art->headlight || sw.materials[i] == st.art->taillight)
      sw.materials[i]->SetTexture("_EmissionMap", sw.day[i]);
  st.s.Frame(2);
  const PixelImage unlit = st.s.Shot();
  int glow[2] = {0, 0}, coloured = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color a = PixelAt(dark, x, y);
      if (Luma(a) - Luma(PixelAt(unlit, x, y)) < 0.15f) continue;
      ++glow[x < kW / 2 ? 0 : 1];
      if (c.red ? (a.r > 0.6f && a.g < 0.3f) : (a.b > 0.6f && a.g > 0.6f)) ++coloured;
    }
  EXPECT_GT(glow[0], 40) << "the left-hand lamp on the screen glows";
  EXPECT_GT(glow[1], 40) << "the right-hand lamp on the screen glows";
  EXPECT_GT(coloured, (glow[0] + glow[1]) * 7 / 10) << "in the lamps' colour";
  // By day the car is lit by the sun and its lamps do not outshine it.
  double dayLuma = 0, nightLuma = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      dayLuma += Luma(PixelAt(day, x, y));
      nightLuma += Luma(PixelAt(dark, x, y));
    }
  EXPECT_GT(dayLuma, nightLuma * 2);
}

INSTANTIATE_TEST_SUITE_P(Ends, CarLamps,
                         ::testing::Values(LampCase{"front", {0.4f, 1.1f, 6.5f}, false},
                                           LampCase{"rear", {-0.4f, 1.3f, -6.5f}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kb::test
