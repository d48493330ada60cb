/*
 * Works in two spaces: overlaps are tested in screen pixels, while the panel is moved in canvas
 * units.
 */
#include "content/ui/keep_clear.h"

#include <algorithm>

namespace kb::content {

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void KeepClear::Place() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = Canvas::RootOf(gameObject());
  if (!rect || !canvas) return;
  if (!homeKept_) {
    home_ = rect->anchoredPosition;
    homeKept_ = true;
  }
  // Measuring starts from home on each call, so an earlier lift neither adds up nor keeps the
  // panel raised.
  rect->anchoredPosition = home_;
  const UiRect at = rect->screenRect();
  float top = -1e9f;  // the highest top edge under the panel, pixels
  for (const Ref<RectTransform>& other : avoid) {
    if (!other || !other->gameObject().activeInHierarchy()) continue;
    const UiRect r = other->screenRect();
    if (Overlap(at, r)) top = std::max(top, r.y + r.height);
  }
  if (top <= -1e9f) return;
  const float perUnit = canvas->scaleFactor();
  if (!(perUnit > 0)) return;
  // With top 150, at.y 30, scale 2 and gap 12 the panel rises 120 / 2 + 12 = 72 units.
  rect->anchoredPosition.y += (top - at.y) / perUnit + gap;
}

}  // namespace kb::content
