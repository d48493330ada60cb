/*
 * Lends a temporary GL window and renderer to an engine that the caller owns, ticks it at a fixed
 * 1/60 s step, copies out the last frame's pixels and then takes the renderer away again.
 */
#include "offscreen_shot.h"

#include <cstdlib>

#include "platform/render/backend/gl_window.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_system.h"
#include "support/recorder.h"

namespace kb::test {

OffscreenShot DrawOffscreen(Engine& engine, UiSystem& ui, int width, int height,
                            const std::string& name, int frames) {
  OffscreenShot shot;
  GlWindow window;
  Renderer renderer;
  {
    LogCapture capture;
    shot.ok =
        window.Create(GlWindowKind::Offscreen, width, height) && renderer.AttachWindow(window);
    if (!shot.ok) {
      shot.why = capture.errors.empty() ? "unknown" : capture.errors.front();
      return shot;
    }
  }
  engine.services().renderer = &renderer;
  engine.AddModule(&renderer);
  ui.SetScreenSize(width, height);
  PixelImage img;
  for (int i = 0; i < frames; ++i) {
    engine.Tick(1.0f / 60.0f);
    // Read before the swap, since the back buffer's contents are no longer dependable after it.
    if (i + 1 == frames) renderer.ReadPixels(img);
    window.SwapBuffers();
  }
  // The renderer is a local and the engine outlives it, so both the module and the service pointer
  // must be cleared before returning.
  engine.RemoveModule(&renderer);
  engine.services().renderer = nullptr;
  renderer.DetachWindow();
  window.Destroy();
  shot.width = img.width;
  shot.height = img.height;
  shot.rgba = std::move(img.rgba);
  if (const char* dir = std::getenv("KB_UI_TEST_SHOTS"); dir && !name.empty()) {
    PixelImage out{shot.width, shot.height, shot.rgba};
    WritePng(std::string(dir) + "/" + name + ".png", out);
  }
  return shot;
}

}  // namespace kb::test
