#pragma once
// The geometry of a route: its points joined by straight legs, each corner rounded by a
// circular arc of the turn radius (smaller where the legs are too short for it), open or
// closed into a loop. A distance along the route gives a position and the direction of
// travel there.
//
// An open route runs from its first point to its last. A loop starts and ends at its
// first point (in the middle of that corner's arc). Each point counts as reached where
// the route passes closest to it: the middle of its corner's arc.

#include <vector>

#include "platform/math/math.h"

namespace kb {

class WaypointPath {
 public:
  struct Sample {
    Vector3 position;
    /// Unit direction of travel.
    Vector3 direction;
  };

  WaypointPath() = default;
  /// Builds the route. Consecutive points closer than a millimetre count as one; fewer
  /// than two distinct points leave the route empty.
  WaypointPath(const std::vector<Vector3>& points, bool loop, float turnRadius);

  bool empty() const { return pieces_.empty(); }
  bool loop() const { return loop_; }
  /// Metres from start to end (one lap of a loop).
  float length() const { return length_; }
  /// Point at `distance` metres from the start, clamped to 0..length (wrapped for a loop).
  Sample At(float distance) const;
  /// The distinct points the route was built from, in order.
  const std::vector<Vector3>& points() const { return points_; }
  /// Distance from the start at which points()[i] is reached (a loop reaches point 0 at
  /// length(), the end of the lap).
  float ReachDistance(int i) const { return reach_[i]; }

 private:
  struct Piece {
    float start = 0, length = 0;
    // A straight leg from a to b, or an arc of radius r about centre from angle phi0 to
    // phi1: position(phi) = centre - inward * r cos(phi) + along * r sin(phi).
    bool arc = false;
    Vector3 a, b;
    Vector3 centre, inward, along;
    float r = 0, phi0 = 0, phi1 = 0;
  };
  void AddLine(const Vector3& a, const Vector3& b);
  void AddArc(const Vector3& centre, const Vector3& inward, const Vector3& along, float r,
              float phi0, float phi1);

  std::vector<Vector3> points_;
  std::vector<Piece> pieces_;
  std::vector<float> reach_;
  float length_ = 0;
  bool loop_ = false;
};

}  // namespace kb
