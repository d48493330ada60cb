/*
 * Fits a layout of fixed design size to the real screen. Both rect() and toScreen() derive from
 * scaleFactor(), so they agree at any size.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/scene/engine.h"
#include "platform/ui/ui_system.h"

namespace kb {

void Canvas::setScreenSize(Vector2 pixels) {
  // At least one pixel each way keeps the logarithms in scaleFactor() finite.
  screenSize_ = {std::fmax(pixels.x, 1.0f), std::fmax(pixels.y, 1.0f)};
}

float Canvas::scaleFactor() const {
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1920.0f;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // At the default settings a 3840x1080 screen gives lw 1 and lh 0, so the factor is two to the
  // power 0.5, about 1.41.
  float lw = std::log2(screenSize_.x / rw), lh = std::log2(screenSize_.y / rh);
  return std::exp2(lw + (lh - lw) * m);
}

UiRect Canvas::rect() const {
  float s = scaleFactor();
  float w = screenSize_.x / s, h = screenSize_.y / s;
  return {-w * 0.5f, -h * 0.5f, w, h};
}

Affine2 Canvas::toScreen() const {
  return Affine2::Translate(screenSize_ * 0.5f) * Affine2::Scale({scaleFactor(), scaleFactor()});
}

Canvas* Canvas::RootOf(const GameObject& obj) {
  Canvas* found = nullptr;
  // The climb does not stop at the first canvas; the last one found is the outermost.
  for (const GameObject* g = &obj; g; g = g->parentObject())
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = engine().services().ui) ui->RegisterCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = engine().services().ui) ui->UnregisterCanvas(*this);
}

}  // namespace kb
