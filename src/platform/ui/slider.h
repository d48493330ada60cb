#pragma once
// A value picked by dragging a handle along a bar. The change event fires whenever the
// value actually changes, by a drag or by code.

#include "platform/scene/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace kb {

class Slider : public Selectable {
 public:
  const char* typeName() const override { return "Slider"; }

  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Values snap to whole numbers.
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  /// Stretched from the bar's start to the value (optional).
  Ref<RectTransform> fillRect;
  /// Placed at the value (optional).
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  /// Clamped to the range (and rounded when wholeNumbers); the event fires on a change.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  /// Where the value lies in the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Awake() override;

 private:
  float Clean(float v) const;
  void Apply(float v, bool notify);
  void UpdateVisuals();
  void DragTo(Vector2 pixel);
  float value_ = 0.0f;
};

}  // namespace kb
