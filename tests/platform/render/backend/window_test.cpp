// The window backend: an SDL window with a GL 3.3 core context on a display. Runs where a
// display exists (for example under xvfb-run) and skips elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/gl_fixture.h"

namespace kb::test {
namespace {

TEST(WindowBackend, DrawsAndResizesOnADisplay) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    GTEST_SKIP() << "no display here; run under xvfb-run to test the window backend";
  // The scene starts without a window, so the renderer can only report "gl" once AttachWindow has
  // succeeded.
  RenderScene s;
  GlWindow window;
  GlWindowOptions opt;
  opt.vsync = false;
  if (!window.Create(GlWindowKind::Window, 320, 240, false, opt))
    GTEST_SKIP() << "no GL window can be made on this display";
  ASSERT_TRUE(s.renderer.AttachWindow(window));
  EXPECT_STREQ(s.renderer.backendName(), "gl");
  // Sizes are compared with what the window reports, not with 320x240, since a window manager may
  // grant another size.
  EXPECT_EQ(Screen::width(), window.width());
  EXPECT_EQ(Screen::height(), window.height());
  EXPECT_NE(window.windowId(), 0u);

  s.MainCamera({0, 0, -4}, {0, 0, 0});
  s.Sun({0.2f, -0.6f, 0.8f});
  s.Object("Cube", CubeMesh(1.5f), std::make_shared<Material>());
  s.Frame();
  PixelImage img;
  // Read before SwapBuffers: after a swap the contents of the back buffer are undefined.
  ASSERT_TRUE(window.ReadPixels(img));
  if (const char* dir = std::getenv("KB_RENDER_TEST_SHOTS"))
    WritePng(std::string(dir) + "/window.png", img);
  window.SwapBuffers();
  Color centre = PixelAt(img, img.width / 2, img.height / 2);
  // The cube covers the middle of the view only, so this pixel shows sky, bluer than it is red.
  Color corner = PixelAt(img, 1, 1);
  EXPECT_GT(Luma(centre), 0.6f);
  EXPECT_GT(corner.b, corner.r);

  window.Resize(400, 300);
  // Screen is compared with the window only after a frame has run at the new size.
  s.Frame();
  EXPECT_EQ(Screen::width(), window.width());
  EXPECT_GT(window.width(), 0);
  // Detached while the window still exists; the renderer then goes back to headless.
  s.renderer.DetachWindow();
  EXPECT_STREQ(s.renderer.backendName(), "headless");
}

}  // namespace
}  // namespace kb::test
