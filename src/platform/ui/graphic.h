#pragma once
// Base of the UI parts that draw something (images, texts): a tint colour and whether
// pointer presses can land on it.

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace kb {

class UiPainter;

class Graphic : public Component {
 public:
  const char* typeName() const override { return "Graphic"; }

  Color color = Color::white();
  /// Presses on this part's rectangle reach the event system (and stop there when
  /// nothing on the way up handles them).
  bool raycastTarget = true;

  /// Colour multiplied in by a selectable's transition (hover, pressed, disabled tints).
  Color tint() const { return tint_; }
  void setTint(const Color& c) { tint_ = c; }
  /// The colour drawn: color times tint.
  Color drawColor() const { return color * tint_; }

  /// Adds this part's triangles; `layout` is its laid-out rectangle.
  virtual void Paint(UiPainter& painter, const RectTransform::Layout& layout) {}

 private:
  Color tint_ = Color::white();
};

}  // namespace kb
