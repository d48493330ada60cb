/*
 * Paints a wheel face pixel by pixel: DrawRim turns each pixel into an offset from the centre, and
 * RimColour picks the colour from its radius and angle. From the centre outwards come the hub, the
 * spokes or vents, the lip, the bead and the rubber.
 */
#include "content/car/rim_painter.h"

#include <cmath>
#include <vector>

namespace kb::content {

namespace {

// Radii as shares of the picture's half-width.
constexpr float kRimRadius = 0.72f;
constexpr float kLipRadius = 0.8f;
constexpr float kBeadRadius = 0.84f;
constexpr float kTyreRadius = 0.86f;

Color RimColour(const RimStyle& s, float dx, float dy) {
  const Color rubber{0.09f, 0.09f, 0.1f, 1};
  const float r = std::sqrt(dx * dx + dy * dy);
  const float a = std::atan2(dy, dx);
  if (r < kRimRadius) {
    bool metal;
    float shade = 1;
    if (s.spokes == 0) {
      // A solid disc with a ring of round vents.
      const int holes = 7;
      // Snaps the angle to the nearest of the seven vents, 51.4 degrees apart: 60 degrees gives
      // 1.17, which rounds to vent 1 at 51.4 degrees.
      const float ha = std::round(a / (2 * Mathf::PI) * holes) * (2 * Mathf::PI) / holes;
      const float hx = std::cos(ha) * 0.46f, hy = std::sin(ha) * 0.46f;
      const float hd = std::sqrt((dx - hx) * (dx - hx) + (dy - hy) * (dy - hy));
      metal = hd > 0.13f;
      shade = 0.8f + 0.35f * (1 - r / kRimRadius);
    } else {
      // Spokes widening towards the hub, shaded across for some depth; dark between them.
      const float sector = std::fmod(a / (2 * Mathf::PI) * s.spokes + 10.0f, 1.0f);
      // The 10 added above keeps the fmod positive for atan2's negative angles, with up to 20
      // spokes. Here off is 0 along a spoke's middle and 0.5 halfway between two.
      const float off = std::fabs(sector - 0.5f);
      // With the default style this grows from 0.11 at the rim's edge to 0.21 at the centre.
      const float half = s.spokeHalfWidth + s.spokeWidening * (1 - r / kRimRadius);
      // A split spoke loses the middle 35% of its width, except within 0.3 of the centre, where
      // its halves join.
      metal = off < half && (!s.splitSpokes || off > half * 0.35f || r < 0.3f);
      if (metal) shade = 0.85f + 0.3f * (0.5f - off);
    }
    Color c = metal || r < 0.2f ? s.metal * shade : s.dark;
    // Wheel nuts round the hub.
    const float na = std::fmod(a / (2 * Mathf::PI) * 5 + 10.1f, 1.0f);
    if (r > 0.09f && r < 0.15f && std::fabs(na - 0.5f) < 0.08f) c = s.dark;
    if (s.centreCap && r < 0.06f) c = s.dark * 1.5f;
    return c;
  }
  if (r < kLipRadius) return s.metal * 1.1f;  // the rim's lip
  if (r < kBeadRadius) return rubber * 1.6f;  // the tyre's bead
  return rubber;
}

}  // namespace

std::shared_ptr<Texture2D> DrawRim(const RimStyle& style, const std::string& name) {
  const int n = 128;
  auto t = std::make_shared<Texture2D>(n, n);
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples pixel centres, so 0 to 127 maps evenly to -0.992 to 0.992.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const Color c = RimColour(style, dx, dy);
      uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
      p[0] = Color::ToByte(c.r);
      p[1] = Color::ToByte(c.g);
      p[2] = Color::ToByte(c.b);
      const bool onWheel = std::sqrt(dx * dx + dy * dy) < kTyreRadius;
      p[3] = !style.clearOutsideTyre || onWheel ? 255 : 0;
    }
  t->SetPixels32(px.data());
  t->setName(name);
  t->setWrapMode(WrapMode::Clamp);
  t->Apply();
  return t;
}

}  // namespace kb::content
