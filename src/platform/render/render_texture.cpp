/*
 * Holds the size of a camera's draw target, range-checked alike at construction and on resize.
 */
#include "platform/render/render_texture.h"

#include <string>

#include "platform/runtime/log.h"

namespace kb {
namespace {

// An out-of-range side is logged and replaced, not refused: 0 becomes 1, 5000 becomes 4096.
int Side(int v) {
  if (v >= 1 && v <= 4096) return v;
  log::Error("render texture side " + std::to_string(v) + " is outside 1..4096");
  return v < 1 ? 1 : 4096;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depthBuffer)
    : Texture(Side(width), Side(height)), depth_(depthBuffer) {
  // Repeating would bleed the opposite edge in at the border.
  setWrapMode(WrapMode::Clamp);
}

void RenderTexture::Resize(int width, int height) {
  width_ = Side(width);
  height_ = Side(height);
  touch();
}

}  // namespace kb
