/*
 * Holds a number within a range and shows it by moving the anchors of the fill and handle
 * rectangles. Presses and drags go to DragTo, which turns the pixel into a share of the bar for
 * setNormalizedValue; the setters all end in Apply, which cleans, stores, shows and announces the
 * value.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/scene/engine.h"

namespace kb {

float Slider::Clean(float v) const {
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  // NaN alone differs from itself. It becomes the lower limit, since the equality test in Apply
  // would take a NaN for a change every time.
  if (v != v) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  Apply(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
  Apply(v, false);
}

void Slider::Apply(float v, bool notify) {
  v = Clean(v);
  // Compared after cleaning, so a drag that rounds to the same whole number fires no event. The
  // visuals are still refreshed, as the range or direction may have changed.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify)
    onValueChanged.InvokeEach(
        [this, v](const auto& fn) { engine().Guard(this, "onValueChanged", [&] { fn(v); }); });
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) {
  setValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  auto set = [](Vector2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; };
  if (fillRect) {
    Vector2 mn{0, 0}, mx{1, 1};
    // At t = 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed; the other axis stays
    // stretched.
    if (reversed)
      set(mn, axis, 1 - t);
    else
      set(mx, axis, t);
    fillRect->anchorMin = mn;
    fillRect->anchorMax = mx;
  }
  if (handleRect) {
    Vector2 mn{0, 0}, mx{1, 1};
    float at = reversed ? 1 - t : t;
    set(mn, axis, at);
    set(mx, axis, at);
    handleRect->anchorMin = mn;
    handleRect->anchorMax = mx;
  }
}

void Slider::DragTo(Vector2 pixel) {
  // The handle travels over the handle's parent area when there is one, else the bar.
  const RectTransform* area = nullptr;
  if (handleRect)
    if (GameObject* p = handleRect->gameObject().parentObject())
      area = p->GetComponent<RectTransform>();
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  RectTransform::Layout l = area->ComputeLayout();
  Vector2 local = l.toScreen.inverse().Apply(pixel);
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  // With rect.x = -50 and width 100, local.x = 25 gives 0.75, which RightToLeft turns into 0.25.
  // An area without extent counts as 0 instead of dividing by zero.
  float t = horizontal ? (l.rect.width != 0 ? (local.x - l.rect.x) / l.rect.width : 0)
                       : (l.rect.height != 0 ? (local.y - l.rect.y) / l.rect.height : 0);
  t = Mathf::Clamp01(t);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (acceptsPointer()) DragTo(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (acceptsPointer()) DragTo(e.position);
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = Clean(value_);
  UpdateVisuals();
}

}  // namespace kb
