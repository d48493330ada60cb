// Real GL drawing on an offscreen surface, with a desktop GL 3.3 core context and with an
// OpenGL ES 3.0 one: the same frame comes out of both.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/render/gl_fixture.h"
#include "support/temp_dir.h"

namespace kb::test {
namespace {

class GlRender : public ::testing::TestWithParam<GlApi> {};

std::string ApiName(const ::testing::TestParamInfo<GlApi>& i) {
  return i.param == GlApi::Gles30 ? "GLES30" : "GL33";
}

/// A grey cube in front of the camera, lit from over the camera's shoulder.
void LitCube(GlScene& s) {
  s.MainCamera({0, 0, -4}, {0, 0, 0});
  s.Sun({0.2f, -0.6f, 0.8f});
  auto mat = std::make_shared<Material>("Standard", "Grey");
  mat->setColor({0.8f, 0.8f, 0.8f});
  s.Object("Cube", CubeMesh(1.5f), mat);
}

TEST_P(GlRender, LitCubeOnTheSky) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  LitCube(s);
  s.Frame();
  PixelImage img = s.Shot("lit_cube");
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 240);

  const Lighting& l = s.renderer.lighting();
  Color centre = PixelAt(img, 160, 120);
  // The front face: albedo x (ambient + sun x cos(angle)), well above the ambient alone.
  Light* sun = s.renderer.sun();
  float ndl = Vector3::Dot({0, 0, -1}, -sun->direction());
  Color expect = Color{0.8f, 0.8f, 0.8f} * (l.ambient + sun->color * (sun->intensity * ndl));
  EXPECT_LT(ColorDistance(centre, expect), 0.03f) << centre.r << " " << centre.g << " " << centre.b;
  EXPECT_GT(Luma(centre), Luma(l.ambient * 0.8f) + 0.2f);

  Camera& cam = *s.renderer.mainCamera();
  for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}}) {
    Vector3 o, d;
    cam.ScreenPointToRay({x + 0.5f, 239 - y + 0.5f}, o, d);
    Color sky = SkyColorAt(l, d);
    EXPECT_LT(ColorDistance(PixelAt(img, x, y), sky), 0.03f) << "corner " << x << "," << y;
  }
}

// A texture of one colour draws as that colour without being sampled; once its pixels
// change (the city's window map by night) it is sampled again, and so is an emission map.
TEST_P(GlRender, PlainTexturesDrawTheirColourAndTheirChangesShow) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  s.MainCamera({0, 8, -8}, {0, 0, 0});
  auto paint = std::make_shared<Texture2D>(4, 4, Color{0.8f, 0.1f, 0.1f, 1});
  paint->setFilterMode(FilterMode::Point);
  auto glow = std::make_shared<Texture2D>(4, 4, Color::black());
  auto mat = std::make_shared<Material>("Unlit", "Painted");
  mat->setMainTexture(paint);
  mat->SetTexture("_EmissionMap", glow);
  s.Object("Ground", QuadMesh(40, 40), mat);
  struct Step {
    const char* what;
    std::function<void()> change;
    Color centre;
  };
  const Step steps[] = {
      {"one red", [] {}, {0.8f, 0.1f, 0.1f}},
      {"green but a corner",
       [&] {
         paint->Fill({0.1f, 0.7f, 0.1f, 1});
         paint->SetPixel(0, 0, Color{0, 0, 1, 1});
         paint->Apply();
       },
       {0.1f, 0.7f, 0.1f}},
      {"a blue glow",
       [&] {
         glow->Fill({0, 0, 0.6f, 1});
         glow->Apply();
       },
       {0.1f, 0.7f, 0.7f}},
  };
  for (const Step& st : steps) {
    st.change();
    s.Frame();
    Color c = PixelAt(s.Shot(), 160, 120);
    EXPECT_LT(ColorDistance(c, st.centre), 0.03f)
        << st.what << ": " << c.r << " " << c.g << " " << c.b;
  }
}

// A texture that let its CPU copy go after the upload draws from the GPU's copy: through
// a change of sampling, while it is out of sight for longer than unused textures are
// kept, and after being painted over.
TEST_P(GlRender, ATextureWithoutItsCpuCopyKeepsDrawing) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  s.MainCamera({0, 8, -8}, {0, 0, 0});
  auto halves = std::make_shared<Texture2D>(2, 1);
  halves->SetPixel(0, 0, Color{0.8f, 0.1f, 0.1f, 1});
  halves->SetPixel(1, 0, Color{0.1f, 0.1f, 0.8f, 1});
  halves->setFilterMode(FilterMode::Point);
  halves->setMipmaps(false);
  halves->Apply(true);
  auto mat = std::make_shared<Material>("Unlit", "Halves");
  mat->setMainTexture(halves);
  GameObject& ground = s.Object("Ground", QuadMesh(40, 40), mat);
  auto sides = [&] {
    PixelImage img = s.Shot();
    return std::pair{PixelAt(img, 100, 120), PixelAt(img, 220, 120)};
  };
  s.Frame();
  const auto [left, right] = sides();
  ASSERT_FALSE(halves->holdsPixels());
  ASSERT_GT(ColorDistance(left, right), 0.5f) << "the two halves show";
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"sampled differently", [&] { halves->setWrapMode(WrapMode::Clamp); }},
      {"out of sight for 300 frames",
       [&] {
         ground.SetActive(false);
         for (int i = 0; i < 300; ++i) s.Frame();
         ground.SetActive(true);
       }},
  };
  for (const Step& st : steps) {
    st.change();
    s.Frame();
    const auto [l, r] = sides();
    EXPECT_LT(ColorDistance(l, left), 0.03f) << st.what;
    EXPECT_LT(ColorDistance(r, right), 0.03f) << st.what;
  }
  halves->Fill(Color{0.1f, 0.7f, 0.1f, 1});
  halves->Apply(true);
  s.Frame();
  const auto [l, r] = sides();
  EXPECT_LT(ColorDistance(l, Color{0.1f, 0.7f, 0.1f}), 0.03f) << "painted over";
  EXPECT_LT(ColorDistance(r, Color{0.1f, 0.7f, 0.1f}), 0.03f) << "painted over";
  EXPECT_TRUE(s.glErrors.errors.empty()) << s.glErrors.errors.front();
}

// Without shadows and with them (the shadow map of merged scenery is drawn in one call).
TEST_P(GlRender, MergedStaticGeometryLooksTheSameAsSeparateObjects) {
  for (int level : {2, 4}) {
    PixelImage separate, merged;
    for (bool merge : {false, true}) {
      GlScene s(GetParam());
      KB_SKIP_WITHOUT_GL(s);
      s.renderer.quality().SetQualityLevel(level);
      s.MainCamera({0, 6, -12}, {0, 0, 0});
      s.Sun();
      GameObject& root = s.engine.CreateObject("Town");
      auto red = std::make_shared<Material>("Standard", "Red");
      red->setColor({0.9f, 0.2f, 0.2f});
      auto blue = std::make_shared<Material>("Standard", "Blue");
      blue->setColor({0.2f, 0.3f, 0.9f});
      auto cube = CubeMesh();
      for (int i = 0; i < 25; ++i) {
        GameObject& go =
            s.Object("Box", cube, i % 2 ? red : blue,
                     {static_cast<float>(i % 5) * 2 - 4, 0, static_cast<float>(i / 5) * 2 - 2},
                     &root.transform());
        go.transform().setLocalScale({1, 1 + (i % 3) * 0.5f, 1});
        go.transform().setRotation(Quaternion::Euler(0, i * 17.0f, 0));
      }
      s.Object("Ground", QuadMesh(30, 30), std::make_shared<Material>(), {}, &root.transform());
      if (merge) {
        EXPECT_EQ(s.renderer.MergeStatic(root), 26);
      }
      s.Frame();
      // Red, blue and white differ only in colour: one draw, the colours in the vertices;
      // the shadow map takes one more.
      const RenderStats& st = s.renderer.stats();
      EXPECT_EQ(st.staticBatchDraws, merge ? (level == 4 ? 2 : 1) : 0);
      EXPECT_EQ(st.shadowDrawCalls, level == 4 ? 1 : 0);
      (merge ? merged : separate) =
          s.Shot((merge ? "merged_" : "separate_") + std::to_string(level));
    }
    ASSERT_EQ(separate.rgba.size(), merged.rgba.size());
    int differ = 0;
    for (size_t i = 0; i < separate.rgba.size(); ++i)
      if (std::abs(separate.rgba[i] - merged.rgba[i]) > 3) ++differ;
    EXPECT_LT(differ, 40) << "merged and separate frames differ in " << differ
                          << " channels at level " << level;
  }
}

TEST_P(GlRender, ShadowsDarkenTheGroundAtTheHigherLevelsOnly) {
  for (int level : {2, 4}) {
    GlScene s(GetParam());
    KB_SKIP_WITHOUT_GL(s);
    s.renderer.quality().SetQualityLevel(level);
    s.MainCamera({0, 8, -8}, {0, 0, 0});
    s.Sun({0, -1, 0.001f});  // straight down: the shadow falls right under the block
    s.Object("Ground", QuadMesh(40, 40), std::make_shared<Material>());
    GameObject& block = s.Object("Block", CubeMesh(2), std::make_shared<Material>(), {0, 3, 0});
    s.Frame();
    PixelImage img = s.Shot("shadow_level_" + std::to_string(level));
    // Where the ground under the block shows: the block hides the point straight below it,
    // so look just beside the block's shadow edge and well inside the shadow.
    Camera& cam = *s.renderer.mainCamera();
    Vector3 under = cam.WorldToScreenPoint({0, 0, -0.7f});
    Vector3 open = cam.WorldToScreenPoint({4, 0, -0.7f});
    Color shaded =
        PixelAt(img, static_cast<int>(under.x), img.height - 1 - static_cast<int>(under.y));
    Color lit = PixelAt(img, static_cast<int>(open.x), img.height - 1 - static_cast<int>(open.y));
    if (level == 4) {
      EXPECT_GT(s.renderer.stats().shadowDrawCalls, 0);
      EXPECT_LT(Luma(shaded), Luma(lit) * 0.7f) << "level " << level;
      // The level redraws the map every other frame: the next frame draws no shadow pass
      // yet the shadow is still there; the one after draws it again.
      s.Frame();
      EXPECT_EQ(s.renderer.stats().shadowDrawCalls, 0);
      img = s.Shot("shadow_level_4_reused");
      shaded = PixelAt(img, static_cast<int>(under.x), img.height - 1 - static_cast<int>(under.y));
      EXPECT_LT(Luma(shaded), Luma(lit) * 0.7f) << "the reused shadow map";
      s.Frame();
      EXPECT_GT(s.renderer.stats().shadowDrawCalls, 0);
    } else {
      EXPECT_EQ(s.renderer.stats().shadowDrawCalls, 0);
      EXPECT_NEAR(Luma(shaded), Luma(lit), 0.03f) << "level " << level;
    }
    (void)block;
  }
}

TEST_P(GlRender, CameraDrawsIntoATextureTheUiShows) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  Camera& main = s.MainCamera();
  main.clearFlags = CameraClear::SolidColor;
  main.backgroundColor = Color::black();
  // A minimap camera sees only a green plane.
  auto target = std::make_shared<RenderTexture>(64, 64);
  GameObject& mapCam = s.engine.CreateObject("Minimap Camera");
  mapCam.transform().setPosition({100, 10, 0});
  mapCam.transform().LookAt({100, 0, 0.001f});
  Camera& mc = mapCam.AddComponent<Camera>();
  mc.targetTexture = target;
  mc.clearFlags = CameraClear::SolidColor;
  mc.backgroundColor = Color::red();
  auto green = std::make_shared<Material>("Unlit", "Green");
  green->setColor(Color::green());
  s.Object("Map", QuadMesh(4, 4), green, {100, 0, 0});
  // The UI puts the texture over the left half of the screen.
  ScreenStub ui(s.renderer);
  s.engine.AddModule(&ui);
  ScreenVertex q[4] = {{0, 0, 0, 0, Color::white()},
                       {0, 240, 0, 1, Color::white()},
                       {160, 240, 1, 1, Color::white()},
                       {160, 0, 1, 0, Color::white()}};
  ui.batch.AddQuad(target->id(), {}, q);
  s.Frame();
  s.engine.RemoveModule(&ui);
  PixelImage img = s.Shot("minimap");
  EXPECT_LT(ColorDistance(PixelAt(img, 80, 120), Color::green()), 0.02f);   // the map's centre
  EXPECT_LT(ColorDistance(PixelAt(img, 2, 2), Color::red()), 0.02f);        // its clear colour
  EXPECT_LT(ColorDistance(PixelAt(img, 300, 120), Color::black()), 0.02f);  // the main view
  EXPECT_EQ(s.renderer.stats().cameras, 2);
  EXPECT_EQ(s.renderer.stats().screenDrawCalls, 1);
}

TEST_P(GlRender, EmissionGlowsWithoutAnyLight) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  s.MainCamera();
  Lighting& l = s.renderer.lighting();
  l.ambient = Color::black();
  l.fog = false;
  auto windows = std::make_shared<Texture2D>(4, 4, Color{1.0f, 0.8f, 0.3f});
  auto lit = std::make_shared<Material>("Standard", "LitWindows");
  lit->SetTexture("_EmissionMap", windows);
  auto dark = std::make_shared<Material>("Standard", "Wall");
  s.Object("Lit", CubeMesh(1), lit, {-1, 0, 0});
  s.Object("Dark", CubeMesh(1), dark, {1, 0, 0});
  s.Frame();
  PixelImage img = s.Shot("emission");
  Camera& cam = *s.renderer.mainCamera();
  Vector3 a = cam.WorldToScreenPoint({-1, 0, -0.5f}), b = cam.WorldToScreenPoint({1, 0, -0.5f});
  Color glow = PixelAt(img, static_cast<int>(a.x), img.height - 1 - static_cast<int>(a.y));
  Color wall = PixelAt(img, static_cast<int>(b.x), img.height - 1 - static_cast<int>(b.y));
  EXPECT_LT(ColorDistance(glow, {1.0f, 0.8f, 0.3f}), 0.02f);
  EXPECT_LT(Luma(wall), 0.02f);
}

// A wall texture and its lit windows: a glow of one colour at several brightnesses rides in
// the texture's alpha (one look-up); a glow of two colours keeps its own map. Either way
// each texel shows its colour plus its glow.
TEST_P(GlRender, TextureAndGlowAddUpWhetherTheGlowIsOneColourOrNot) {
  const Color wall[4] = {
      {0.2f, 0.3f, 0.4f}, {0.5f, 0.1f, 0.1f}, {0.1f, 0.4f, 0.1f}, {0.3f, 0.3f, 0.3f}};
  const Color warm{0.6f, 0.48f, 0.18f};
  struct Case {
    const char* what;
    Color glow[4];
  };
  const Case cases[] = {
      {"one colour", {warm, warm * 0.5f, Color::black(), warm * 0.25f}},
      {"two colours", {warm, Color{0.0f, 0.3f, 0.5f}, Color::black(), warm * 0.25f}},
  };
  for (const Case& c : cases) {
    GlScene s(GetParam());
    KB_SKIP_WITHOUT_GL(s);
    s.renderer.lighting().fog = false;
    Camera& cam = s.MainCamera({0, 12, -6}, {0, 0, 0});
    auto day = std::make_shared<Texture2D>(2, 2);
    auto night = std::make_shared<Texture2D>(2, 2);
    for (int i = 0; i < 4; ++i) {
      day->SetPixel(i % 2, i / 2, wall[i]);
      night->SetPixel(i % 2, i / 2, c.glow[i]);
    }
    for (auto& t : {day, night}) {
      t->setFilterMode(FilterMode::Point);
      t->Apply();
    }
    auto mat = std::make_shared<Material>("Unlit", "Facade");
    mat->setMainTexture(day);
    mat->SetTexture("_EmissionMap", night);
    s.Object("Wall", QuadMesh(8, 8), mat);
    s.Frame();
    PixelImage img = s.Shot(std::string("glow_") + c.what);
    // Each quarter of the quad shows one texel; which one depends on the quad's uv layout,
    // so every texel's sum must be seen in some quarter.
    bool seen[4] = {};
    for (Vector3 p : {Vector3{-2, 0, -2}, {2, 0, -2}, {-2, 0, 2}, {2, 0, 2}}) {
      Vector3 sp = cam.WorldToScreenPoint(p);
      Color got = PixelAt(img, static_cast<int>(sp.x), img.height - 1 - static_cast<int>(sp.y));
      for (int i = 0; i < 4; ++i)
        if (ColorDistance(got, wall[i] + c.glow[i]) < 0.02f) seen[i] = true;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen[i]) << c.what << ": texel " << i;
  }
}

// A camera drawing into a texture keeps the alpha of what it drew (the UI blends the texture
// with it), so a see-through wall texture never carries a glow in its alpha.
TEST_P(GlRender, AGlowLeavesTheAlphaOfATextureDrawnIntoATarget) {
  const Color warm{0.6f, 0.48f, 0.18f};
  const Color glow[4] = {warm, warm * 0.5f, Color::black(), warm * 0.25f};
  for (float alpha : {1.0f, 0.5f}) {
    const Color wall[4] = {{0.2f, 0.3f, 0.4f, alpha},
                           {0.3f, 0.1f, 0.1f, alpha},
                           {0.1f, 0.3f, 0.1f, alpha},
                           {0.3f, 0.3f, 0.3f, alpha}};
    GlScene s(GetParam());
    KB_SKIP_WITHOUT_GL(s);
    s.renderer.lighting().fog = false;
    Camera& main = s.MainCamera();
    main.clearFlags = CameraClear::SolidColor;
    main.backgroundColor = Color::black();
    auto target = std::make_shared<RenderTexture>(64, 64);
    GameObject& eye = s.engine.CreateObject("Target Camera");
    eye.transform().setPosition({100, 6, 0});
    eye.transform().LookAt({100, 0, 0.001f});
    Camera& cam = eye.AddComponent<Camera>();
    cam.targetTexture = target;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Color::clear();
    auto day = std::make_shared<Texture2D>(2, 2);
    auto night = std::make_shared<Texture2D>(2, 2);
    for (int i = 0; i < 4; ++i) {
      day->SetPixel(i % 2, i / 2, wall[i]);
      night->SetPixel(i % 2, i / 2, glow[i]);
    }
    for (auto& t : {day, night}) {
      t->setFilterMode(FilterMode::Point);
      t->Apply();
    }
    auto mat = std::make_shared<Material>("Unlit", "Facade");
    mat->setMainTexture(day);
    mat->SetTexture("_EmissionMap", night);
    s.Object("Wall", QuadMesh(4, 4), mat, {100, 0, 0});
    ScreenStub ui(s.renderer);
    s.engine.AddModule(&ui);
    ScreenVertex q[4] = {{0, 0, 0, 0, Color::white()},
                         {0, 240, 0, 1, Color::white()},
                         {160, 240, 1, 1, Color::white()},
                         {160, 0, 1, 0, Color::white()}};
    ui.batch.AddQuad(target->id(), {}, q);
    s.Frame();
    s.engine.RemoveModule(&ui);
    PixelImage img = s.Shot("glow_in_target");
    // The UI lays the target over black: each texel shows (colour + glow) x its alpha.
    bool seen[4] = {};
    for (Vector3 p : {Vector3{99, 0, -1}, {101, 0, -1}, {99, 0, 1}, {101, 0, 1}}) {
      Vector3 v = cam.WorldToViewportPoint(p);
      Color got = PixelAt(img, static_cast<int>(v.x * 160), 239 - static_cast<int>(v.y * 240));
      for (int i = 0; i < 4; ++i)
        if (ColorDistance(got, (wall[i] + glow[i]) * alpha) < 0.03f) seen[i] = true;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen[i]) << "alpha " << alpha << ": texel " << i;
  }
}

TEST_P(GlRender, ScreenshotIsAPngOfTheFrame) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  LitCube(s);
  s.Frame();
  kb::test::TempDir dir;  // the GL and GLES cases may run at once
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(s.renderer.SaveScreenshot(path));
  auto back = Texture2D::LoadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 320);
  PixelImage img = s.Shot();
  // The texture keeps the bottom row first: its (0, 0) is the image's bottom-left pixel.
  EXPECT_LT(ColorDistance(back->GetPixel(0, 0), PixelAt(img, 0, 239)), 0.01f);

  LogCapture capture;
  EXPECT_FALSE(s.renderer.SaveScreenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(capture.Saw("/nonexistent-folder/shot.png"));
}

TEST_P(GlRender, LowQualityDrawsTheSceneSmallerAndScalesItUp) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  s.renderer.quality().SetQualityLevel(0);  // 0.6 of the pixels
  LitCube(s);
  s.Frame();
  PixelImage img = s.Shot("level_0");
  ASSERT_EQ(img.width, 320);
  EXPECT_GT(Luma(PixelAt(img, 160, 120)), 0.6f);
  Color corner = PixelAt(img, 0, 0);
  EXPECT_GT(corner.b, corner.r);
  EXPECT_GT(Luma(corner), 0.3f);
}

TEST_P(GlRender, AWindowClosedUnderTheRendererLeavesItHeadless) {
  GlScene s(GetParam());
  KB_SKIP_WITHOUT_GL(s);
  LitCube(s);
  s.Frame();
  s.window.Destroy();
  LogCapture capture;
  s.Frame();
  EXPECT_TRUE(capture.Saw("closed while in use"));
  EXPECT_STREQ(s.renderer.backendName(), "headless");
  EXPECT_GT(s.renderer.stats().sceneDrawCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlRender, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         ApiName);

}  // namespace
}  // namespace kb::test
