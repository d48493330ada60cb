#pragma once
// A text label drawn with the UI font (DejaVu Sans).

#include <string>

#include "platform/ui/graphic.h"

namespace kb {

/// Where the text block sits inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  const char* typeName() const override { return "Text"; }
  Text() { color = Color::rgb8(50, 50, 50); }

  /// UTF-8; '\n' breaks lines.
  std::string text;
  /// Pixel height of the font in canvas units (the size best fit starts from when off).
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines at spaces to fit the rectangle's width; off: lines run past it.
  bool wrap = true;
  /// Shrinks (down to minSize) or grows (up to maxSize) the font so the text fits.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  /// Line height as a multiple of the font's.
  float lineSpacing = 1.0f;
  bool bold = false;

  void Paint(UiPainter& painter, const RectTransform::Layout& layout) override;
};

}  // namespace kb
