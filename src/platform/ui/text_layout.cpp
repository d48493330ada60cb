/*
 * Breaks text into lines and gives the characters pen positions, for drawing and measuring. Build
 * passes through the text with lineStart, pen and lastSpace describing the current line, and
 * closes lines through finish. BestFit runs Build for each trial size of a binary search and
 * measures the result.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/ui/font.h"

namespace kb {

float TextLayout::width() const {
  float w = 0;
  for (auto& l : lines_) w = std::max(w, l.width);
  return w;
}

float TextLayout::height() const {
  if (lines_.empty()) return 0;
  // descent_ counts as negative below the baseline: three lines with step 20, ascent 15 and
  // descent -5 make 2 * 20 + 15 + 5 = 60.
  return (lines_.size() - 1) * lineStep_ + ascent_ - descent_;
}

TextLayout TextLayout::Build(Font& font, const std::u32string& text, float px, float wrapWidth,
                             float lineSpacing) {
  TextLayout t;
  t.chars_ = text;
  t.pixelSize_ = px;
  t.ascent_ = font.ascender() * px;
  t.descent_ = font.descender() * px;
  t.lineStep_ = font.lineHeight() * px * lineSpacing;
  t.penX_.assign(text.size(), 0.0f);

  const size_t n = text.size();
  size_t lineStart = 0;
  float pen = 0;
  // Last break opportunity on the current line: the index of a space.
  size_t lastSpace = SIZE_MAX;
  auto advance = [&](size_t i) {
    float a = font.Advance(text[i]) * px;
    if (i + 1 < n) a += font.Kerning(text[i], text[i + 1]) * px;
    return a;
  };
  // The line stops before `end` and the following one starts at `next`; they differ when a newline
  // or space between them is dropped.
  auto finish = [&](size_t end, size_t next) {
    Line l{lineStart, end, 0};
    // Width up to the end of the last visible character (trailing spaces do not count).
    size_t last = end;
    while (last > lineStart && text[last - 1] == U' ') --last;
    if (last > lineStart) l.width = t.penX_[last - 1] + font.Advance(text[last - 1]) * px;
    t.lines_.push_back(l);
    lineStart = next;
    pen = 0;
    lastSpace = SIZE_MAX;
  };
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      finish(i, i + 1);
      continue;
    }
    float a = advance(i);
    // A space never forces a break, and i > lineStart leaves at least one character on a line,
    // even in a box narrower than a glyph.
    if (wrapWidth > 0 && c != U' ' && pen + font.Advance(c) * px > wrapWidth + 0.01f &&
        i > lineStart) {
      if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
        // Move the word after the last space to a new line.
        size_t wordStart = lastSpace + 1;
        // In "ab cd" overflowing at d, lastSpace is 2: the line keeps "ab", and c is placed again
        // from pen 0 before d follows.
        finish(lastSpace, wordStart);
        for (size_t k = wordStart; k < i; ++k) {
          t.penX_[k] = pen;
          pen += advance(k);
        }
      } else {
        finish(i, i);
      }
    }
    t.penX_[i] = pen;
    pen += a;
    if (c == U' ') lastSpace = i;
  }
  // Runs for empty text and after a final newline too, adding an empty line that counts in the
  // height.
  finish(n, n);
  return t;
}

int TextLayout::BestFit(Font& font, const std::u32string& text, int minPx, int maxPx,
                        float boxWidth, float boxHeight, bool wrap, float lineSpacing) {
  if (maxPx < minPx) std::swap(minPx, maxPx);
  minPx = std::max(minPx, 1);
  auto fits = [&](int px) {
    TextLayout l = Build(font, text, static_cast<float>(px), wrap ? boxWidth : 0, lineSpacing);
    return l.height() <= boxHeight + 0.01f && l.width() <= boxWidth + 0.01f;
  };
  // The search assumes that a size fits whenever a larger one does. From 10 to 40 it tries 25,
  // then 33 if that fits; when nothing fits, minPx is returned and the text overflows.
  int lo = minPx, hi = maxPx, best = minPx;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace kb
