#pragma once
// A render scene drawn with real GL into an offscreen surface (SDL's offscreen driver
// over EGL). Tests skip, saying why, where no such context can be made.

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/backend/gl_window.h"
#include "platform/render/render_fixture.h"

namespace kb::test {

struct GlScene : RenderScene {
  GlWindow window;
  bool ok = false;
  std::string why;

  explicit GlScene(GlApi api = GlApi::Core33, int width = 320, int height = 240) {
    LogCapture capture;
    GlWindowOptions opt;
    opt.api = api;
    ok = window.Create(GlWindowKind::Offscreen, width, height, false, opt) &&
         renderer.AttachWindow(window);
    if (!ok) why = capture.errors.empty() ? "unknown" : capture.errors.front();
  }
  ~GlScene() {
    renderer.DetachWindow();
    for (const std::string& e : glErrors.errors)
      EXPECT_EQ(e.find("GL error"), std::string::npos) << e;
  }

  /// Every error line logged while the scene lives (GL errors fail the test).
  LogCapture glErrors;

  /// The frame just drawn. With KB_RENDER_TEST_SHOTS=<folder> set it is also written
  /// there as <name>.png, to look at.
  PixelImage Shot(const std::string& name = "") {
    PixelImage img;
    renderer.ReadPixels(img);
    if (const char* dir = std::getenv("KB_RENDER_TEST_SHOTS"); dir && !name.empty())
      WritePng(std::string(dir) + "/" + name + (window.isEs() ? "_es" : "") + ".png", img);
    return img;
  }
};

/// Pixel (x, y) counted from the top-left, as in the image.
inline Color PixelAt(const PixelImage& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return Color::rgb8(p[0], p[1], p[2], p[3]);
}

inline float Luma(const Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

inline float ColorDistance(const Color& a, const Color& b) {
  return std::fmax(std::fabs(a.r - b.r), std::fmax(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
}

#define KB_SKIP_WITHOUT_GL(scene) \
  if (!(scene).ok) GTEST_SKIP() << "no offscreen GL context can be made here: " << (scene).why

}  // namespace kb::test
