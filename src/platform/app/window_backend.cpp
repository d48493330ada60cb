/*
 * Owns the drawing surface of a run, on screen or offscreen, and links it to the renderer and the
 * input state. Open creates the GL window, attaches the renderer and, for a real window, starts
 * the SDL input source; Close undoes this in reverse. In between, PumpEvents sends SDL events to
 * the caller's callbacks or on to the input source, and Present swaps the buffers. Without a
 * window the other calls do nothing or return a fallback value.
 */
#include "platform/app/window_backend.h"

#include <SDL.h>

#include "platform/input/backend/sdl_input_source.h"
#include "platform/input/input_state.h"
#include "platform/render/backend/gl_window.h"
#include "platform/render/renderer.h"

namespace kb {

WindowBackend::WindowBackend() = default;
WindowBackend::~WindowBackend() {
  Close();
}

bool WindowBackend::Open(const std::string& kind, int width, int height, bool fullscreen,
                         bool vsync, Renderer& renderer, InputState& input) {
  // Any kind other than "window" gives an offscreen surface, with no input source and no event
  // pumping.
  isWindow_ = kind == "window";
  // The game handles SIGINT and SIGTERM itself (a clean stop that keeps the stored
  // settings); SDL's own handlers would turn them into a quit event that an offscreen run
  // never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (isWindow_) {
    SdlInputSource::PrepareSdl();
    // If controllers or sensors cannot be initialised, the events subsystem alone is tried, so
    // their absence does not stop the run.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR | SDL_INIT_EVENTS) != 0)
      SDL_InitSubSystem(SDL_INIT_EVENTS);
  }
  window_ = std::make_unique<GlWindow>();
  GlWindowOptions opts;
  opts.vsync = vsync;
  if (!window_->Create(isWindow_ ? GlWindowKind::Window : GlWindowKind::Offscreen, width, height,
                       fullscreen, opts)) {
    window_.reset();
    return false;
  }
  if (!renderer.AttachWindow(*window_)) {
    window_->Destroy();
    window_.reset();
    return false;
  }
  // Set only after a successful attach, so Close never detaches a renderer that refused the
  // window.
  renderer_ = &renderer;
  if (isWindow_) {
    input_ = std::make_unique<SdlInputSource>(input);
    input_->Start();
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_->sdlWindow()), &w, &h);
    input_->SetWindowSize(w, h, window_->width(), window_->height());
  }
  return true;
}

void WindowBackend::Close() {
  input_.reset();
  // The renderer lets go while the window still exists. A repeated Close finds null pointers and
  // does nothing.
  if (renderer_) renderer_->DetachWindow();
  renderer_ = nullptr;
  if (window_) window_->Destroy();
  window_.reset();
}

int WindowBackend::width() const {
  return window_ ? window_->width() : 0;
}
int WindowBackend::height() const {
  return window_ ? window_->height() : 0;
}

void WindowBackend::PumpEvents(const Events& events) {
  if (!window_ || !isWindow_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (events.onQuit) events.onQuit();
        continue;
      case SDL_APP_WILLENTERBACKGROUND:
        if (events.onBackground) events.onBackground(true);
        continue;
      case SDL_APP_DIDENTERFOREGROUND:
        if (events.onBackground) events.onBackground(false);
        continue;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Sync first: the width and height passed on below are read from window_.
            window_->SyncSize();
            int w = 0, h = 0;
            SDL_GetWindowSize(static_cast<SDL_Window*>(window_->sdlWindow()), &w, &h);
            input_->SetWindowSize(w, h, window_->width(), window_->height());
            if (events.onResize) events.onResize(window_->width(), window_->height());
            break;
          }
          case SDL_WINDOWEVENT_MINIMIZED:
            if (events.onBackground) events.onBackground(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (events.onBackground) events.onBackground(false);
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats, and F12 without a callback, fall through to the input source like other
        // keys.
        if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat && events.onScreenshotKey) {
          events.onScreenshotKey();
          continue;
        }
        break;
      default:
        break;
    }
    // Reached by break; the cases that use continue keep their event from the input source.
    input_->HandleEvent(e);
  }
}

bool WindowBackend::SaveScreenshot(const std::string& path) const {
  return window_ && window_->SaveScreenshot(path);
}

int WindowBackend::refreshRate() const {
  return window_ ? window_->refreshRate() : 60;
}

void WindowBackend::Present() {
  if (window_) window_->SwapBuffers();
}

}  // namespace kb
