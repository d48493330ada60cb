#pragma once
// The GL context the renderer draws into: an SDL2 window with an OpenGL 3.3 core (or
// OpenGL ES 3.0) context, or the same with no display (SDL's offscreen video driver over
// EGL, e.g. Mesa's software rasteriser) for screenshots in tests and CI.
//
//   kb::GlWindow window;
//   if (!window.Create(kb::GlWindowKind::Window, 1280, 720, /*fullscreen=*/false)) return 1;
//   renderer.AttachWindow(window);
//   while (running) {
//     // SDL_WINDOWEVENT_SIZE_CHANGED -> window.SyncSize();
//     engine.Tick(dt);
//     if (shotDue) window.SaveScreenshot("shot.png");   // before SwapBuffers
//     window.SwapBuffers();
//   }
//   renderer.DetachWindow();
//   window.Destroy();

#include <cstdint>
#include <string>

#include "platform/render/image_io.h"

namespace kb {

enum class GlWindowKind { Window, Offscreen };
enum class GlApi { Core33, Gles30 };

struct GlWindowOptions {
  GlApi api = GlApi::Core33;
  bool vsync = true;
  bool resizable = true;
  std::string title = "Kerbside";
};

class GlWindow {
 public:
  GlWindow();
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// Opens the window (or offscreen surface) and makes its context current; sets the
  /// Screen size. False and one error line (saying why) when it cannot be made.
  bool Create(GlWindowKind kind, int width, int height, bool fullscreen = false,
              const GlWindowOptions& options = {});
  void Destroy();
  bool valid() const { return window_ != nullptr; }
  GlWindowKind kind() const { return kind_; }
  bool isEs() const { return es_; }

  /// Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Asks for a new size (a window may get another one; offscreen gets exactly it).
  void Resize(int width, int height);
  /// Re-reads the drawable size after the window was resized by the user or the system
  /// (SDL_WINDOWEVENT_SIZE_CHANGED) and updates the Screen size.
  void SyncSize();
  void SetFullscreen(bool on);
  /// Waits for the display's refresh on SwapBuffers (on by default; the window kind only).
  void SetVsync(bool on);
  /// Shows the frame, then waits until the GPU has caught up to within kFramesInFlight
  /// frames, so that a renderer slower than the game (software GL) never piles frames up.
  void SwapBuffers();
  static constexpr int kFramesInFlight = 2;
  /// The display's refresh rate in Hz (60 when the display does not say).
  int refreshRate() const;
  /// Waits until the GPU has finished everything asked of it (for timing).
  void Finish();
  void MakeCurrent();

  /// The frame just drawn (call before SwapBuffers), top row first.
  bool ReadPixels(PixelImage& out) const;
  bool SaveScreenshot(const std::string& path) const;

  /// SDL's window id, to route window events (0 when none).
  uint32_t windowId() const;
  /// The SDL_Window* (for the app's event handling), or nullptr.
  void* sdlWindow() const { return window_; }
  /// "4.5 (Core Profile) Mesa ..." and "llvmpipe (...)".
  const std::string& glVersion() const { return version_; }
  const std::string& glRenderer() const { return rendererName_; }

 private:
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  GlWindowKind kind_ = GlWindowKind::Window;
  bool es_ = false;
  bool ownsVideo_ = false;
  int width_ = 0, height_ = 0;
  void* fences_[kFramesInFlight] = {};  // GLsync of the frames still in flight, oldest first
  int fenceCount_ = 0;
  std::string version_, rendererName_;
};

}  // namespace kb
