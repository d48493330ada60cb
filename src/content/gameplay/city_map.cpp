/*
 * Draws the city plan as a top-down picture, world x running across and world z up the rows.
 * DrawCityMap fills the texture with the ground colour and lets a Painter write shapes straight
 * into its pixels, each covering what lies beneath. CityMapUv uses the same mapping, so a world
 * position can be matched to its place on the picture.
 */
#include "content/gameplay/city_map.h"

#include <algorithm>
#include <cmath>

namespace kb::content {

namespace {

const Color kGround = Color::rgb8(34, 40, 52);
const Color kBlock = Color::rgb8(52, 60, 76);
const Color kPark = Color::rgb8(46, 92, 58);
const Color kLot = Color::rgb8(64, 72, 90);
const Color kWater = Color::rgb8(50, 110, 190);
const Color kMud = Color::rgb8(120, 86, 50);
const Color kRoad = Color::rgb8(176, 182, 194);

// Takes shapes in world metres and rasterises them in pixels. It holds a reference to the
// texture's own pixel buffer, so the texture must outlive it.
class Painter {
 public:
  Painter(Texture2D& t, int n) : px_(t.mutablePixels()), n_(n) {}
  /// Pixels per metre.
  float scale() const { return n_ / (2 * kCityMapHalf); }
  // The world origin lands in the middle of the picture, at n/2 on both axes; height is ignored.
  Vector2 At(const Vector3& w) const {
    return {(w.x + kCityMapHalf) * scale(), (w.z + kCityMapHalf) * scale()};
  }
  // Drops pixels outside the picture, so the shapes need no clipping of their own and may stick
  // out over the edge.
  void Set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= n_ || y >= n_) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * n_ + x) * 4];
    p[0] = Color::ToByte(c.r);
    p[1] = Color::ToByte(c.g);
    p[2] = Color::ToByte(c.b);
    p[3] = 255;
  }
  void Rect(const Vector3& min, const Vector3& max, const Color& c) {
    const Vector2 a = At(min), b = At(max);
    // Rounding outwards paints partly covered edge pixels whole, so neighbouring blocks leave no
    // gap between them.
    for (int y = static_cast<int>(std::floor(std::min(a.y, b.y)));
         y < static_cast<int>(std::ceil(std::max(a.y, b.y))); ++y)
      for (int x = static_cast<int>(std::floor(std::min(a.x, b.x)));
           x < static_cast<int>(std::ceil(std::max(a.x, b.x))); ++x)
        Set(x, y, c);
  }
  void Ellipse(const Vector3& centre, Vector2 size, const Color& c) {
    const Vector2 m = At(centre);
    const float rx = size.x * 0.5f * scale(), ry = size.y * 0.5f * scale();
    for (int y = static_cast<int>(m.y - ry); y <= static_cast<int>(m.y + ry); ++y)
      for (int x = static_cast<int>(m.x - rx); x <= static_cast<int>(m.x + rx); ++x) {
        // Offsets are divided by the radii, which turns the ellipse into a unit circle for the
        // test below.
        const float dx = (x + 0.5f - m.x) / rx, dy = (y + 0.5f - m.y) / ry;
        if (dx * dx + dy * dy <= 1) Set(x, y, c);
      }
  }
  /// A stroke `width` metres wide from a to b.
  void Line(const Vector3& wa, const Vector3& wb, float width, const Color& c) {
    const Vector2 a = At(wa), b = At(wb);
    // Half the width in pixels: a 10 m road at 0.5 pixels per metre gives 2.5.
    const float r = width * 0.5f * scale();
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r)),
              x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r)),
              y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r)),
              y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vector2 p{x + 0.5f - a.x, y + 0.5f - a.y};
        // The share of the way from a to b at which the stroke's middle line is nearest to the
        // pixel. Clamping gives the stroke round ends, and a segment of no length becomes a disc.
        const float t = len2 > 0 ? std::clamp((p.x * ab.x + p.y * ab.y) / len2, 0.0f, 1.0f) : 0;
        const float dx = p.x - ab.x * t, dy = p.y - ab.y * t;
        if (dx * dx + dy * dy <= r * r) Set(x, y, c);
      }
  }

 private:
  std::vector<uint8_t>& px_;
  int n_;
};

}  // namespace

// Gives 0 to 1 across the mapped square and 0.5 at the world origin. Positions beyond the square
// fall outside that range and are not clamped.
Vector2 CityMapUv(const Vector3& world) {
  return {(world.x + kCityMapHalf) / (2 * kCityMapHalf),
          (world.z + kCityMapHalf) / (2 * kCityMapHalf)};
}

std::shared_ptr<Texture2D> DrawCityMap(const CityPlan& plan, int pixels) {
  auto t = std::make_shared<Texture2D>(pixels, pixels, kGround);
  t->setName("City map");
  t->setMipmaps(false);
  t->setWrapMode(WrapMode::Clamp);
  Painter p(*t, pixels);
  // Blocks go first, then hazards, then roads, so a road crossing a block or a pond stays visible.
  for (const Block& b : plan.blocks) {
    const Color c = b.kind == BlockKind::Park || b.kind == BlockKind::Green ? kPark
                    : b.kind == BlockKind::Parking                          ? kLot
                                                                            : kBlock;
    p.Rect(b.min, b.max, c);
  }
  for (const Hazard& h : plan.hazards) {
    if (h.kind == HazardKind::Pond)
      p.Ellipse(h.centre, h.size, kWater);
    else
      p.Rect(h.centre - Vector3{h.size.x / 2, 0, h.size.y / 2},
             h.centre + Vector3{h.size.x / 2, 0, h.size.y / 2}, kMud);
  }
  // Each edge is stroked point to point, and the round ends fill the corners where segments meet.
  // Writing i + 1 < size keeps an edge with no points from wrapping the unsigned count.
  for (const RoadGraph::Edge& e : plan.roads.edges())
    for (size_t i = 0; i + 1 < e.points.size(); ++i)
      p.Line(e.points[i], e.points[i + 1], e.width, kRoad);
  // Drawn once per scene and only shown: the GPU keeps the one copy.
  t->Apply(true);
  return t;
}

}  // namespace kb::content
