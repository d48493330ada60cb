#pragma once
// Axis-aligned boxes for culling: a mesh's local bounds and a renderer's world bounds.

#include <algorithm>

#include "platform/math/math.h"

namespace kb {

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
  bool empty = true;

  Vector3 center() const { return (min + max) * 0.5f; }
  /// Half the size along each axis.
  Vector3 extents() const { return (max - min) * 0.5f; }
  Vector3 size() const { return max - min; }

  void Encapsulate(const Vector3& p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Encapsulate(const Bounds& b) {
    if (b.empty) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
  bool Contains(const Vector3& p) const {
    return !empty && p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
  bool Intersects(const Bounds& b) const {
    return !empty && !b.empty && min.x <= b.max.x && max.x >= b.min.x && min.y <= b.max.y &&
           max.y >= b.min.y && min.z <= b.max.z && max.z >= b.min.z;
  }
  /// Distance from p to the nearest point of the box (0 inside).
  float Distance(const Vector3& p) const {
    float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
    float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  /// The box around this one after a transform (e.g. local to world).
  Bounds Transformed(const Matrix4x4& m) const {
    Bounds out;
    if (empty) return out;
    Vector3 c = m.MultiplyPoint(center());
    Vector3 e = extents();
    // Each world extent is the sum of the absolute projected local extents.
    Vector3 we{
        std::fabs(m.m[0][0]) * e.x + std::fabs(m.m[1][0]) * e.y + std::fabs(m.m[2][0]) * e.z,
        std::fabs(m.m[0][1]) * e.x + std::fabs(m.m[1][1]) * e.y + std::fabs(m.m[2][1]) * e.z,
        std::fabs(m.m[0][2]) * e.x + std::fabs(m.m[1][2]) * e.y + std::fabs(m.m[2][2]) * e.z};
    out.min = c - we;
    out.max = c + we;
    out.empty = false;
    return out;
  }
};

}  // namespace kb
