#pragma once
// An axis-aligned rectangle: a widget's rectangle in canvas units, a pixel box on screen.

#include "platform/math/math.h"

namespace kb {

struct UiRect {
  float x = 0, y = 0;           ///< lower-left corner (y up), or upper-left for Gui boxes
  float width = 0, height = 0;  ///< may be negative when anchors are crossed

  constexpr UiRect() = default;
  constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  /// True when p lies inside, edges included.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace kb
