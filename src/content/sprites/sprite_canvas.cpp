/*
 * Rasterises shapes, held as functions from a point to a signed distance, into a row-by-row array
 * of colours. The shape builders return closures that keep copies of their inputs, so they nest
 * freely, and nothing is drawn until Fill or Cut evaluates the result at each pixel's centre. Both
 * act on what earlier calls left in pixels_, so the order of calls decides the picture.
 */
#include "content/sprites/sprite_canvas.h"

#include <algorithm>
#include <cmath>

namespace kb {

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, Color::clear()) {}

void SpriteCanvas::Fill(const Shape& shape, const Color& color) {
  Fill(shape, [&](Vector2) { return color; });
}

void SpriteCanvas::Fill(const Shape& shape, const std::function<Color(Vector2)>& color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vector2 p{x + 0.5f, y + 0.5f};
      // The edge fades over one pixel: distance -0.5 gives full cover, 0 gives half and 0.5 none.
      float cover = Mathf::Clamp01(0.5f - shape(p));
      if (cover <= 0) continue;
      Color c = color(p);
      float a = c.a * cover;
      Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
      float outA = a + d.a * (1 - a);
      // Clear paint over a clear pixel leaves no alpha to divide by below.
      if (outA <= 0) continue;
      // Stored colours are not multiplied by alpha, so the weighted sum is divided by outA.
      d = {(c.r * a + d.r * d.a * (1 - a)) / outA, (c.g * a + d.g * d.a * (1 - a)) / outA,
           (c.b * a + d.b * d.a * (1 - a)) / outA, outA};
    }
}

void SpriteCanvas::Cut(const Shape& shape) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float cover = Mathf::Clamp01(0.5f - shape({x + 0.5f, y + 0.5f}));
      pixels_[static_cast<size_t>(y) * width_ + x].a *= 1 - cover;
    }
}

SpriteCanvas::Shape SpriteCanvas::Circle(Vector2 c, float r) {
  return [c, r](Vector2 p) { return (p - c).magnitude() - r; };
}

SpriteCanvas::Shape SpriteCanvas::RoundedBox(Vector2 c, Vector2 half, float r) {
  return [c, half, r](Vector2 p) {
    // Measured from the box shrunk by r, which is taken off again at the end: with half.x 10 and r
    // 3, a point 10 to the side gives qx 3 and distance 0.
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    float outside = Vector2(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)).magnitude();
    return outside + std::fmin(std::fmax(qx, qy), 0.0f) - r;
  };
}

SpriteCanvas::Shape SpriteCanvas::Outline(const Shape& s, float w) {
  // With w 2 the band covers distances -2 to 0, so it lies inside the edge of s.
  return [s, w](Vector2 p) { return std::fabs(s(p) + w * 0.5f) - w * 0.5f; };
}

SpriteCanvas::Shape SpriteCanvas::Capsule(Vector2 a, Vector2 b, float r) {
  return [a, b, r](Vector2 p) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Vector2::Dot(ab, ab);
    // Clamping gives the round ends; when a equals b, t stays 0 and the stroke is a circle.
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0;
    return (ap - ab * t).magnitude() - r;
  };
}

SpriteCanvas::Shape SpriteCanvas::Polygon(std::vector<Vector2> pts) {
  // Either winding works: clockwise corners are turned round.
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
    // Sums to twice the signed area, negative for clockwise corners with y up.
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(pts.begin(), pts.end());
  return [pts](Vector2 p) {
    // Convex: the largest signed distance to the edges' lines (exact enough near edges).
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
      Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
      Vector2 e = b - a;
      float len = e.magnitude();
      // A repeated corner makes an edge without direction, which would divide by zero.
      if (len <= 0) continue;
      // Outward normal of a counter-clockwise edge.
      Vector2 n{e.y / len, -e.x / len};
      d = std::fmax(d, Vector2::Dot(p - a, n));
    }
    return d;
  };
}

SpriteCanvas::Shape SpriteCanvas::Union(const Shape& a, const Shape& b) {
  return [a, b](Vector2 p) { return std::fmin(a(p), b(p)); };
}

SpriteCanvas::Shape SpriteCanvas::Subtract(const Shape& a, const Shape& b) {
  // Negating b swaps its inside and outside, so only points outside b remain.
  return [a, b](Vector2 p) { return std::fmax(a(p), -b(p)); };
}

SpriteCanvas::Shape SpriteCanvas::Intersect(const Shape& a, const Shape& b) {
  return [a, b](Vector2 p) { return std::fmax(a(p), b(p)); };
}

SpriteCanvas::Shape SpriteCanvas::Rotated(const Shape& s, Vector2 pivot, float degrees) {
  // The point is turned backwards instead of the shape: at 90 degrees, a point above the pivot
  // samples s to its right.
  float r = -degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
  return [s, pivot, cs, sn](Vector2 p) {
    Vector2 d = p - pivot;
    return s({pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs});
  };
}

}  // namespace kb
