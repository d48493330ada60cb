/*
 * Looks torque up by binary search and linear interpolation. Evaluate relies on points rising in
 * rpm, which Problem checks but the constructor does not.
 */
#include "platform/packages/vehicle/torque_curve.h"

#include <algorithm>
#include <cmath>

namespace kb {

float TorqueCurve::Evaluate(float rpm) const {
  if (points_.empty()) return 0;
  if (rpm <= points_.front().rpm) return points_.front().torque;
  if (rpm >= points_.back().rpm) return points_.back().torque;
  // The end checks above leave a point on each side. Between 1000 rpm/100 N·m and 3000 rpm/200
  // N·m, 1500 rpm gives t = 0.25 and 125 N·m.
  auto hi = std::upper_bound(points_.begin(), points_.end(), rpm,
                             [](float r, const Point& p) { return r < p.rpm; });
  auto lo = hi - 1;
  const float t = (rpm - lo->rpm) / (hi->rpm - lo->rpm);
  return lo->torque + (hi->torque - lo->torque) * t;
}

float TorqueCurve::peak() const {
  float m = 0;
  for (const Point& p : points_) m = std::max(m, p.torque);
  return m;
}

std::string TorqueCurve::Problem() const {
  if (points_.empty()) return "the torque curve has no points";
  for (size_t i = 0; i < points_.size(); ++i) {
    const Point& p = points_[i];
    if (!std::isfinite(p.rpm) || !std::isfinite(p.torque) || p.torque < 0)
      return "torque curve point " + std::to_string(i) + " is not a finite rpm with torque >= 0";
    // Equal rpm is refused too, as Evaluate would divide by zero between such points.
    if (i > 0 && !(p.rpm > points_[i - 1].rpm))
      return "torque curve points must rise in rpm (point " + std::to_string(i) + ")";
  }
  return {};
}

}  // namespace kb
