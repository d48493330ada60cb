#pragma once
// A text label drawn with the UI font (DejaVu Sans).

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace kb {

class TextLayout;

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

  Text();
  ~Text() override;
  void Paint(UiPainter& painter, const RectTransform::Layout& layout) override;

 private:
  /// The last layout, kept while the text, its settings and its box in pixels stay the
  /// same (most labels change seldom, and laying out is the dear part of drawing them).
  struct Cached {
    std::string text;
    float boxW = -1, boxH = -1;
    int fontPx = 0, minPx = 0, maxPx = 0;
    bool bestFit = false, wrap = false, bold = false;
    float lineSpacing = 0;
    int px = 0;  // the size laid out at (best fit's choice)
    std::unique_ptr<TextLayout> layout;
  };
  Cached cache_;
};

}  // namespace kb
