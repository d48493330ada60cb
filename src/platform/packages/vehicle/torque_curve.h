#pragma once
// Engine torque by engine speed: points joined by straight lines, flat beyond the ends.

#include <string>
#include <vector>

namespace kb {

class TorqueCurve {
 public:
  struct Point {
    float rpm;     ///< engine speed, revolutions per minute
    float torque;  ///< N·m at full throttle, >= 0
  };
  TorqueCurve() = default;
  /// Points in rising rpm order.
  TorqueCurve(std::vector<Point> points) : points_(std::move(points)) {}

  /// N·m at full throttle at `rpm` (0 for an empty curve).
  float Evaluate(float rpm) const;
  /// Largest torque on the curve, N·m.
  float peak() const;
  const std::vector<Point>& points() const { return points_; }
  /// Empty when usable; otherwise what is wrong with it.
  std::string Problem() const;

 private:
  std::vector<Point> points_;
};

}  // namespace kb
