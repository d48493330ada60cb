#pragma once
// A small RGBA picture drawn from shapes given as signed distances (negative inside, in
// pixels), with smooth edges. The UI's generated sprites are drawn on these.

#include <functional>
#include <vector>

#include "platform/math/math.h"

namespace kb {

class SpriteCanvas {
 public:
  /// Distance from a point (pixels, origin bottom-left, y up) to a shape's edge.
  using Shape = std::function<float(Vector2)>;

  SpriteCanvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// Paints the shape over what is there; `color` may depend on the point.
  void Fill(const Shape& shape, const Color& color);
  void Fill(const Shape& shape, const std::function<Color(Vector2)>& color);
  /// Clears the shape's area to transparent (cut-outs such as a keyhole).
  void Cut(const Shape& shape);

  Color at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<Color>& pixels() const { return pixels_; }

  // Shapes.
  static Shape Circle(Vector2 centre, float radius);
  /// A box centred on `centre` with half-size `half` and rounded corners.
  static Shape RoundedBox(Vector2 centre, Vector2 half, float radius);
  /// A band of `width` pixels around the edge of `shape`.
  static Shape Outline(const Shape& shape, float width);
  /// A stroke with round ends from a to b.
  static Shape Capsule(Vector2 a, Vector2 b, float radius);
  /// A convex polygon (corners in either winding).
  static Shape Polygon(std::vector<Vector2> corners);
  static Shape Union(const Shape& a, const Shape& b);
  static Shape Subtract(const Shape& a, const Shape& b);
  static Shape Intersect(const Shape& a, const Shape& b);
  /// The shape turned by `degrees` (counter-clockwise) about `pivot`.
  static Shape Rotated(const Shape& s, Vector2 pivot, float degrees);

 private:
  int width_, height_;
  std::vector<Color> pixels_;
};

}  // namespace kb
