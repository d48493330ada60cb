#pragma once
// A picture or a plain colour filling its rectangle, optionally only partly (progress
// bars, the parking ring) or as a nine-sliced frame.

#include <memory>

#include "platform/ui/graphic.h"

namespace kb {

class Sprite;

class Image : public Graphic {
 public:
  const char* typeName() const override { return "Image"; }

  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  /// Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  /// The picture; none draws the plain colour.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  /// How a Filled image shows its fill amount.
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Sliced images: draw the middle of the frame (off: only the border shows).
  bool fillCenter = true;
  /// Simple and Filled images keep the sprite's aspect inside the rectangle.
  bool preserveAspect = false;

  /// Share shown by a Filled image, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1; NaN reads as 0.
  void setFillAmount(float v) { fillAmount_ = v == v ? Mathf::Clamp01(v) : 0.0f; }

  void Paint(UiPainter& painter, const RectTransform::Layout& layout) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace kb
