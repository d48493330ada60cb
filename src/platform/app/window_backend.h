#pragma once
// The window and offscreen backends: a GL context the renderer draws into and, for the
// window, the desktop's events (input, resizes, minimising, closing).

#include <functional>
#include <memory>
#include <string>

namespace kb {

class GlWindow;
class InputState;
class Renderer;
class SdlInputSource;

class WindowBackend {
 public:
  struct Events {
    /// The window was closed.
    std::function<void()> onQuit;
    /// The window was minimised or lost to the background (true), or came back (false).
    std::function<void(bool)> onBackground;
    /// The drawable size changed, in pixels.
    std::function<void(int, int)> onResize;
    /// F12: a screenshot into the user's data folder.
    std::function<void()> onScreenshotKey;
  };

  WindowBackend();
  ~WindowBackend();

  /// Opens the window ("window") or the offscreen surface ("offscreen") and attaches the
  /// renderer to it. False, with one error line, when no GL context can be made.
  bool Open(const std::string& kind, int width, int height, bool fullscreen, bool vsync,
            Renderer& renderer, InputState& input);
  void Close();
  bool isWindow() const { return isWindow_; }
  int width() const;
  int height() const;

  /// Handles the events waiting (window only).
  void PumpEvents(const Events& events);
  /// Writes the frame just drawn to a PNG.
  bool SaveScreenshot(const std::string& path) const;
  /// Shows the frame (and waits while the GPU is more than a frame or two behind).
  void Present();
  /// The display's refresh rate in Hz (60 when unknown).
  int refreshRate() const;

 private:
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<SdlInputSource> input_;
  Renderer* renderer_ = nullptr;
  bool isWindow_ = false;
};

}  // namespace kb
