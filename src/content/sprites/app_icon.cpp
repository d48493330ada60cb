#include "content/sprites/app_icon.h"

#include <algorithm>
#include <cmath>

#include "content/ui/palette.h"

namespace kb::content {

SpriteCanvas DrawAppIcon(int size) {
  SpriteCanvas c(size, size);
  // Drawn on a 256-unit grid and scaled, so every size shows the same picture.
  const float k = static_cast<float>(size) / 256.0f;
  auto at = [k](float x, float y) { return Vector2(x * k, y * k); };
  using S = SpriteCanvas;

  // The tile, with a lighter band of sky towards the top.
  c.Fill(S::RoundedBox(at(128, 128), at(120, 120), 44 * k), [&](Vector2 p) {
    float t = Mathf::Clamp01(p.y / (256 * k));
    return Color::Lerp(palette::kNight, Color::rgb8(44, 58, 92), t);
  });
  // Kerb: alternating red and white blocks along the road edge.
  auto road = S::Intersect(S::RoundedBox(at(128, 128), at(120, 120), 44 * k),
                           S::RoundedBox(at(128, 36), at(130, 16), 0));
  c.Fill(road, [&](Vector2 p) {
    int block = static_cast<int>(std::floor(p.x / (32 * k)));
    return block % 2 == 0 ? Color::rgb8(230, 57, 70) : palette::kText;
  });

  // The car: body, cabin, windows and two wheels.
  const Color body = palette::kAccent;
  c.Fill(S::RoundedBox(at(128, 100), at(92, 26), 20 * k), body);
  c.Fill(S::Polygon({at(78, 120), at(178, 120), at(156, 164), at(100, 164)}), body);
  const Color glass = Color::rgb8(120, 170, 220);
  c.Fill(S::Polygon({at(94, 124), at(124, 124), at(124, 154), at(106, 154)}), glass);
  c.Fill(S::Polygon({at(132, 124), at(164, 124), at(150, 154), at(132, 154)}), glass);
  for (float x : {80.0f, 176.0f}) {
    c.Fill(S::Circle(at(x, 76), 24 * k), Color::rgb8(24, 24, 28));
    c.Fill(S::Circle(at(x, 76), 11 * k), palette::kMuted);
  }
  // Head light.
  c.Fill(S::Circle(at(214, 106), 7 * k), palette::kText);
  return c;
}

PixelImage AppIconImage(int size) {
  SpriteCanvas c = DrawAppIcon(size);
  PixelImage img;
  img.width = c.width();
  img.height = c.height();
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The canvas counts rows from the bottom, the file from the top.
      Color p = c.at(x, img.height - 1 - y);
      uint8_t* d = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      d[0] = Color::ToByte(p.r), d[1] = Color::ToByte(p.g), d[2] = Color::ToByte(p.b),
      d[3] = Color::ToByte(p.a);
    }
  return img;
}

}  // namespace kb::content
