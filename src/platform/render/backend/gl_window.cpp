/*
 * Opens an SDL2 window or hidden offscreen surface with an OpenGL 3.3 core or ES 3.0 context, and
 * paces, resizes and reads back what is drawn into it. Create starts SDL video if needed, then
 * makes the window, then the context, and hands a half-built result to Destroy when a step fails.
 * The pixel size is cached here and passed on to Screen whenever it is read again, so both follow
 * the same number. SwapBuffers keeps a short queue of GPU fences, which Destroy releases while the
 * context still exists.
 */
#include "platform/render/backend/gl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/render/screen.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

SDL_Window* Win(void* w) {
  return static_cast<SDL_Window*>(w);
}

/// Starts SDL's video with the driver the kind needs ("offscreen" for no display).
bool StartVideo(GlWindowKind kind, bool& owns, std::string& why) {
  // Null means that whichever video driver is already running, or that SDL picks, will do.
  const char* want = kind == GlWindowKind::Offscreen ? "offscreen" : nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* cur = SDL_GetCurrentVideoDriver();
    if (!want || (cur && std::strcmp(cur, want) == 0)) return true;
    // Video was started for a display; the offscreen surface needs its own driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // SDL picks its driver during initialisation, so the hint has to be set first.
  if (want) SDL_SetHint(SDL_HINT_VIDEODRIVER, want);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    if (want) SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    return false;
  }
  // Set only when this call started video. When a suitable driver was already running, the early
  // return leaves the flag alone, and Destroy then leaves SDL video on for whoever started it.
  owns = true;
  return true;
}

}  // namespace

GlWindow::GlWindow() = default;

GlWindow::~GlWindow() {
  Destroy();
}

bool GlWindow::Create(GlWindowKind kind, int width, int height, bool fullscreen,
                      const GlWindowOptions& options) {
  // Makes Create repeatable. It runs before the size check, so even a refused size closes the
  // window that was open before.
  Destroy();
  const char* what = kind == GlWindowKind::Offscreen ? "offscreen GL surface" : "GL window";
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    log::Error(std::string("cannot open the ") + what + ": size " + std::to_string(width) + "x" +
               std::to_string(height) + " is outside 1..16384");
    return false;
  }
  std::string why;
  if (!StartVideo(kind, ownsVideo_, why)) {
    log::Error(
        std::string("cannot open the ") + what + ": SDL video does not start (" + why +
        (kind == GlWindowKind::Window ? "); is there a display? try --backend offscreen" : ")"));
    return false;
  }
  kind_ = kind;
  es_ = options.api == GlApi::Gles30;
  // SDL's GL attributes are global and are read when the window and context are made. They are
  // reset so that nothing set for an earlier window carries over, and must all be in place before
  // SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  if (es_) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (kind == GlWindowKind::Window) {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    flags |= SDL_WINDOW_HIDDEN;
  }
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w) {
    log::Error(std::string("cannot open the ") + what + ": " + SDL_GetError());
    Destroy();
    return false;
  }
  // Stored before the context is attempted, so that Destroy can free the window if that fails.
  window_ = w;
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    log::Error(std::string("cannot open the ") + what + ": no " +
               (es_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context (" + SDL_GetError() + ")");
    Destroy();
    return false;
  }
  context_ = ctx;
  SDL_GL_MakeCurrent(w, ctx);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  if (kind == GlWindowKind::Window) SetVsync(options.vsync);
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, which a std::string cannot be built from.
  version_ = v ? v : "";
  rendererName_ = r ? r : "";
  SyncSize();
  return true;
}

void GlWindow::Destroy() {
  // Teardown runs in reverse order of creation: fences need their context current to be deleted,
  // and the context goes before its window. Handles and counts are cleared afterwards, so a second
  // call does nothing.
  if (context_ && window_) {
    MakeCurrent();
    for (int i = 0; i < fenceCount_; ++i) glDeleteSync(static_cast<GLsync>(fences_[i]));
  }
  fenceCount_ = 0;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(Win(window_));
  context_ = nullptr;
  window_ = nullptr;
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
  width_ = height_ = 0;
}

void GlWindow::Resize(int width, int height) {
  if (!window_) return;
  if (width < 1 || height < 1) {
    log::Error("window size " + std::to_string(width) + "x" + std::to_string(height) +
               " is not a size");
    return;
  }
  // SDL takes this size in window units, which on a high-DPI display are not pixels: asking for
  // 1280x720 may give a 2560x1440 drawable. Hence the size is read back rather than assumed.
  SDL_SetWindowSize(Win(window_), width, height);
  SyncSize();
  // The offscreen driver keeps its surface; report exactly what was asked for.
  if (kind_ == GlWindowKind::Offscreen) {
    width_ = width;
    height_ = height;
    Screen::SetSize(width_, height_);
  }
}

void GlWindow::SyncSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window_), &w, &h);
  // Falls back to the window's own size when the drawable reports none.
  if (w < 1 || h < 1) SDL_GetWindowSize(Win(window_), &w, &h);
  width_ = w;
  height_ = h;
  Screen::SetSize(w, h);
}

void GlWindow::SetFullscreen(bool on) {
  if (!window_ || kind_ != GlWindowKind::Window) return;
  SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SyncSize();
}

void GlWindow::SetVsync(bool on) {
  if (!context_) return;
  // A refusal matters only when turning vsync on; failing to turn it off is ignored.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
    log::Warning(std::string("vsync is not available here: ") + SDL_GetError());
}

void GlWindow::SwapBuffers() {
  if (!window_) return;
  SDL_GL_SwapWindow(Win(window_));
  if (!context_) return;
  // Bound the frames in flight: wait for the oldest one before queueing another.
  if (fenceCount_ == kFramesInFlight) {
    // With two frames allowed, swaps 1 and 2 only store fences. Swap 3 finds the queue full, waits
    // for frame 1, shifts frame 2 to the front and stores its own fence behind it.
    GLsync oldest = static_cast<GLsync>(fences_[0]);
    // A second at most: a GPU that never signals must not hang the game.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    glDeleteSync(oldest);
    for (int i = 1; i < fenceCount_; ++i) fences_[i - 1] = fences_[i];
    --fenceCount_;
  }
  // glFenceSync returns null on failure, and then nothing is queued. A slot is free here because a
  // full queue was shortened above.
  if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_[fenceCount_++] = f;
}

int GlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(Win(window_)) : 0;
  // SDL reports a failed lookup as a negative index; the first display is used instead.
  if (display < 0) display = 0;
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void GlWindow::Finish() {
  if (context_) glFinish();
}

void GlWindow::MakeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_));
}

// Reads with the size cached by SyncSize or Resize and expects this context to be current. On
// failure `out` is left untouched, since it is written only after GL reports no error.
bool GlWindow::ReadPixels(PixelImage& out) const {
  if (!window_) {
    log::Error("cannot read the frame: there is no GL window");
    return false;
  }
  const int w = width_, h = height_;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  // Selects the window's own framebuffer, as the renderer may have left another bound for reading.
  // The binding stays at 0 afterwards.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  if (glGetError() != GL_NO_ERROR) {
    log::Error("cannot read the frame back from GL");
    return false;
  }
  // GL gives the bottom row first; images keep the top row first.
  out.width = w;
  out.height = h;
  out.rgba.resize(rows.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  // With h = 3, output rows 0, 1, 2 come from GL rows 2, 1, 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(out.rgba.data() + stride * y, rows.data() + stride * (h - 1 - y), stride);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
  return true;
}

bool GlWindow::SaveScreenshot(const std::string& path) const {
  PixelImage img;
  if (!ReadPixels(img)) return false;
  return WritePng(path, img);
}

uint32_t GlWindow::windowId() const {
  return window_ ? SDL_GetWindowID(Win(window_)) : 0;
}

}  // namespace kb
