#pragma once
// Breaks a text into lines at a pixel size and places each character's pen position:
// the shared step of drawing texts, measuring them and fitting them to a box.

#include <string>
#include <vector>

namespace kb {

class Font;

class TextLayout {
 public:
  struct Line {
    size_t begin = 0, end = 0;  ///< range of chars()
    float width = 0;            ///< pixels
  };

  /// Lays `text` out at `pixelSize`; lines break at '\n' and, when wrapWidth > 0, at
  /// spaces (a word longer than the width breaks between characters).
  static TextLayout Build(Font& font, const std::u32string& text, float pixelSize, float wrapWidth,
                          float lineSpacing = 1.0f);
  /// The largest whole pixel size in minPx..maxPx at which the text fits the box
  /// (minPx when none does).
  static int BestFit(Font& font, const std::u32string& text, int minPx, int maxPx, float boxWidth,
                     float boxHeight, bool wrap, float lineSpacing = 1.0f);

  const std::u32string& chars() const { return chars_; }
  /// Pen x of each char within its line, pixels.
  const std::vector<float>& penX() const { return penX_; }
  const std::vector<Line>& lines() const { return lines_; }
  float pixelSize() const { return pixelSize_; }
  /// Distance between baselines, pixels.
  float lineStep() const { return lineStep_; }
  float ascent() const { return ascent_; }
  /// Widest line, pixels.
  float width() const;
  /// From the first line's top to the last line's bottom, pixels.
  float height() const;

 private:
  std::u32string chars_;
  std::vector<float> penX_;
  std::vector<Line> lines_;
  float pixelSize_ = 0, lineStep_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace kb
