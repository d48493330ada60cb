#include "platform/ui/text.h"

#include <cmath>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_atlas.h"
#include "platform/ui/ui_painter.h"

namespace kb {

void Text::Paint(UiPainter& painter, const RectTransform::Layout& layout) {
  Color c = drawColor();
  if (text.empty() || c.a <= 0) return;
  Font& font = painter.font(bold);
  const Affine2& m = layout.toScreen;
  float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (scale <= 0) return;
  // Lay out in screen pixels so glyphs are rendered at the size they are seen.
  UiRect box{layout.rect.x * scale, layout.rect.y * scale, layout.rect.width * scale,
             layout.rect.height * scale};
  std::u32string chars = DecodeUtf8(text);
  int px = static_cast<int>(std::lround(fontSize * scale));
  if (bestFit)
    px = TextLayout::BestFit(font, chars, static_cast<int>(std::lround(minSize * scale)),
                             static_cast<int>(std::lround(maxSize * scale)), box.width, box.height,
                             wrap, lineSpacing);
  if (px <= 0) return;
  TextLayout tl =
      TextLayout::Build(font, chars, static_cast<float>(px), wrap ? box.width : 0, lineSpacing);

  int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
  float blockHeight = tl.height();
  float top = row == 0   ? box.y + box.height
              : row == 1 ? box.y + (box.height + blockHeight) * 0.5f
                         : box.y + blockHeight;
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
      if (!g.region.valid()) continue;
      float gx = tl.penX()[i] + g.left, gy = static_cast<float>(g.top);
      float gw = static_cast<float>(g.region.width), gh = static_cast<float>(g.region.height);
      Vector2 pos[4];
      if (snap) {
        float x = origin.x + std::round(gx), y = origin.y + gy;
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
