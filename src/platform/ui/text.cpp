/*
 * Draws a label as one textured quad per glyph that has a picture. Paint lays the text out in
 * screen pixels, reusing cache_ while its inputs are unchanged, then places the block by its
 * alignment and walks the lines. Two units meet here: the box, pen and glyph sizes are pixels,
 * while the widget's map takes canvas units, so positions are multiplied by inv before mapping.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_painter.h"

namespace kb {

Text::Text() {
  color = Color::rgb8(50, 50, 50);
}
Text::~Text() = default;

void Text::Paint(UiPainter& painter, const RectTransform::Layout& layout) {
  Color c = drawColor();
  if (text.empty() || c.a <= 0) return;
  Font& font = painter.font(bold);
  const Affine2& m = layout.toScreen;
  // The root of the map's area factor is a single scale that turning does not alter; axis scales
  // of 2 and 8 give 4.
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (scale <= 0) return;
  // Lay out in screen pixels so glyphs are rendered at the size they are seen.
  UiRect box{layout.rect.x * scale, layout.rect.y * scale, layout.rect.width * scale,
             layout.rect.height * scale};
  const int fontPx = static_cast<int>(std::lround(fontSize * scale));
  const int minPx = static_cast<int>(std::lround(minSize * scale));
  const int maxPx = static_cast<int>(std::lround(maxSize * scale));
  Cached& k = cache_;
  // Each setting that Paint passes to the layout must be compared here and stored below, or a
  // change to it would keep showing the old lines. Colour and alignment are applied after the
  // layout and need no entry.
  const bool fresh = k.layout && k.text == text && k.boxW == box.width && k.boxH == box.height &&
                     k.fontPx == fontPx && k.minPx == minPx && k.maxPx == maxPx &&
                     k.bestFit == bestFit && k.wrap == wrap && k.bold == bold &&
                     k.lineSpacing == lineSpacing;
  if (!fresh) {
    std::u32string chars = DecodeUtf8(text);
    int size = fontPx;
    if (bestFit)
      size =
          TextLayout::BestFit(font, chars, minPx, maxPx, box.width, box.height, wrap, lineSpacing);
    k.text = text;
    k.boxW = box.width, k.boxH = box.height;
    k.fontPx = fontPx, k.minPx = minPx, k.maxPx = maxPx;
    k.bestFit = bestFit, k.wrap = wrap, k.bold = bold, k.lineSpacing = lineSpacing;
    k.px = size;
    // A size of 0, such as fontSize 14 at scale 0.03 without best fit, stores an empty layout, so
    // this case is cached too and leaves at the px test below.
    k.layout = std::make_unique<TextLayout>(
        size > 0 ? TextLayout::Build(font, chars, static_cast<float>(size), wrap ? box.width : 0,
                                     lineSpacing)
                 : TextLayout());
  }
  const int px = k.px;
  if (px <= 0) return;
  const TextLayout& tl = *k.layout;

  // The enum runs three to a row: MiddleRight is 5, hence row 1 and col 2.
  int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
  float blockHeight = tl.height();
  // The upper edge of the block, y up. For a box from 0 to 100 and a block of 40 it is 100, 70 or
  // 40.
  float top = row == 0   ? box.y + box.height
              : row == 1 ? box.y + (box.height + blockHeight) * 0.5f
                         : box.y + blockHeight;
  // Only upright, unmirrored text is moved to whole pixels, which keeps its glyphs sharp.
  bool snap = m.axisAligned() && m.a > 0 && m.d > 0;
  float inv = 1.0f / scale;
  for (size_t li = 0; li < tl.lines().size(); ++li) {
    const TextLayout::Line& line = tl.lines()[li];
    float x0 = col == 0   ? box.x
               : col == 1 ? box.x + (box.width - line.width) * 0.5f
                          : box.x + box.width - line.width;
    float baseline = top - tl.ascent() - li * tl.lineStep();
    Vector2 origin = m.Apply({x0 * inv, baseline * inv});
    if (snap) origin = {std::round(origin.x), std::round(origin.y)};
    for (size_t i = line.begin; i < line.end; ++i) {
      const Font::Glyph& g = font.GetGlyph(tl.chars()[i], px, painter.atlas());
      // Nothing to draw, but the advance is already counted in penX.
      if (!g.region.valid()) continue;
      float gx = tl.penX()[i] + g.left, gy = static_cast<float>(g.top);
      float gw = static_cast<float>(g.region.width), gh = static_cast<float>(g.region.height);
      Vector2 pos[4];
      if (snap) {
        float x = origin.x + std::round(gx), y = origin.y + gy;
        // Corners run lower left, lower right, upper right, upper left, matching the order of uv.
        pos[0] = {x, y - gh}, pos[1] = {x + gw, y - gh}, pos[2] = {x + gw, y}, pos[3] = {x, y};
      } else {
        // Turned text: map each corner through the widget's map.
        auto at = [&](float dx, float dy) {
          return m.Apply({(x0 + dx) * inv, (baseline + dy) * inv});
        };
        pos[0] = at(gx, gy - gh), pos[1] = at(gx + gw, gy - gh), pos[2] = at(gx + gw, gy),
        pos[3] = at(gx, gy);
      }
      Vector2 uv[4] = {g.region.uvMin,
                       {g.region.uvMax.x, g.region.uvMin.y},
                       g.region.uvMax,
                       {g.region.uvMin.x, g.region.uvMax.y}};
      painter.Quad(g.region.texture, pos, uv, c);
    }
  }
}

}  // namespace kb
