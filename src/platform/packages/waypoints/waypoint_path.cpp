/*
 * Builds a route as a list of pieces, straight legs and arcs, each knowing the distance at which
 * it starts. The constructor cleans the points, fits a corner to each bend and appends the pieces
 * in travel order, while length_ grows as the running total. At finds the piece by binary search
 * and evaluates it.
 */
#include "platform/packages/waypoints/waypoint_path.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {

constexpr float kSamePoint = 1e-3f;  // metres
constexpr float kStraight = 0.1f;    // degrees: no arc for a gentler bend
constexpr float kReversal = 179.0f;  // degrees: a turn back on itself has no arc

// The rounded corner at p between the legs from `prev` and to `next`.
struct Corner {
  bool round = false;
  Vector3 in, out;  // tangent points on the incoming and outgoing legs
  Vector3 centre, inward, along;
  float r = 0, sweep = 0;  // radius, turned angle in radians
};

// Fits the arc that touches both legs. The points of contact lie d = r * tan(sweep / 2) from the
// corner. A 90 degree bend with radius 5 and long legs has d = 5; with a 6 m leg d is cut to 3,
// and the radius shrinks to 3 with it.
Corner MakeCorner(const Vector3& prev, const Vector3& p, const Vector3& next, float radius) {
  Corner c;
  c.in = c.out = p;
  const Vector3 a = (p - prev).normalized();
  const Vector3 b = (next - p).normalized();
  const float deg = Vector3::Angle(a, b);
  // Without an arc, in and out stay at p and the route turns on the spot. Near a full reversal the
  // tangent would grow without bound.
  if (radius <= 0 || deg < kStraight || deg > kReversal) return c;
  const float sweep = deg * Mathf::Deg2Rad;
  const float half = std::tan(sweep * 0.5f);
  // Tangent length, limited to half of each leg so that neighbouring arcs never overlap.
  const float d = std::min(
      {radius * half, 0.5f * Vector3::Distance(prev, p), 0.5f * Vector3::Distance(p, next)});
  c.round = true;
  c.r = d / half;
  c.sweep = sweep;
  c.in = p - a * d;
  c.out = p + b * d;
  c.along = a;
  // The part of b at right angles to a, which points from the incoming leg to the arc's centre.
  c.inward = (b - a * Vector3::Dot(a, b)).normalized();
  c.centre = c.in + c.inward * c.r;
  return c;
}

}  // namespace

WaypointPath::WaypointPath(const std::vector<Vector3>& points, bool loop, float turnRadius)
    : loop_(loop) {
  for (const Vector3& p : points)
    if (points_.empty() || Vector3::Distance(points_.back(), p) >= kSamePoint) points_.push_back(p);
  // A closing point that repeats the first is dropped, since the loop adds that leg itself.
  if (loop_ && points_.size() > 2 &&
      Vector3::Distance(points_.back(), points_.front()) < kSamePoint)
    points_.pop_back();
  const int n = static_cast<int>(points_.size());
  if (n < 2) {
    points_.clear();
    return;
  }
  reach_.assign(n, 0.0f);
  const float radius = std::isfinite(turnRadius) ? std::max(0.0f, turnRadius) : 0.0f;

  std::vector<Corner> corners(n);
  for (int i = 0; i < n; ++i) {
    // The ends of an open route have no second leg, so they get no corner.
    if (!loop_ && (i == 0 || i == n - 1)) continue;
    corners[i] = MakeCorner(points_[(i + n - 1) % n], points_[i], points_[(i + 1) % n], radius);
  }

  // A loop starts in the middle of the first corner and ends there again.
  if (loop_ && corners[0].round) {
    const Corner& c = corners[0];
    AddArc(c.centre, c.inward, c.along, c.r, c.sweep * 0.5f, c.sweep);
  }
  const int legs = loop_ ? n : n - 1;
  for (int i = 0; i < legs; ++i) {
    const int j = (i + 1) % n;
    const Vector3 from = corners[i].round ? corners[i].out : points_[i];
    const Vector3 to = corners[j].round ? corners[j].in : points_[j];
    AddLine(from, to);
    if (j == 0) continue;  // the loop's closing corner comes last
    if (corners[j].round) {
      const Corner& c = corners[j];
      // The arc is added in two halves so that length_ can be read at its middle, where the point
      // counts as reached.
      AddArc(c.centre, c.inward, c.along, c.r, 0, c.sweep * 0.5f);
      reach_[j] = length_;
      AddArc(c.centre, c.inward, c.along, c.r, c.sweep * 0.5f, c.sweep);
    } else {
      reach_[j] = length_;
    }
  }
  if (loop_) {
    if (corners[0].round) {
      const Corner& c = corners[0];
      AddArc(c.centre, c.inward, c.along, c.r, 0, c.sweep * 0.5f);
    }
    // Point 0 is reached when the lap closes, so its distance is the whole length rather than 0.
    reach_[0] = length_;
  }
  if (length_ <= 0) {
    pieces_.clear();
    points_.clear();
    reach_.clear();
  }
}

void WaypointPath::AddLine(const Vector3& a, const Vector3& b) {
  const float len = Vector3::Distance(a, b);
  // Arcs that each use up half a leg meet in its middle and leave nothing between them. Leaving
  // out empty pieces also keeps At from dividing by a zero length.
  if (len <= 0) return;
  Piece p;
  p.start = length_;
  p.length = len;
  p.a = a;
  p.b = b;
  pieces_.push_back(p);
  length_ += len;
}

void WaypointPath::AddArc(const Vector3& centre, const Vector3& inward, const Vector3& along,
                          float r, float phi0, float phi1) {
  const float len = r * (phi1 - phi0);
  if (len <= 0) return;
  Piece p;
  p.start = length_;
  p.length = len;
  p.arc = true;
  p.centre = centre;
  p.inward = inward;
  p.along = along;
  p.r = r;
  p.phi0 = phi0;
  p.phi1 = phi1;
  pieces_.push_back(p);
  length_ += len;
}

WaypointPath::Sample WaypointPath::At(float distance) const {
  if (pieces_.empty()) return {points_.empty() ? Vector3{} : points_.front(), Vector3::forward()};
  float s = std::isfinite(distance) ? distance : 0.0f;
  if (loop_) {
    s = std::fmod(s, length_);
    // fmod keeps the sign: -2 on a 10 m loop becomes 8.
    if (s < 0) s += length_;
  } else {
    s = Mathf::Clamp(s, 0.0f, length_);
  }
  // Finds the first piece that starts after s; the one before it holds s.
  auto it = std::upper_bound(pieces_.begin(), pieces_.end(), s,
                             [](float v, const Piece& p) { return v < p.start; });
  const Piece& p = it == pieces_.begin() ? pieces_.front() : *(it - 1);
  const float u = Mathf::Clamp01((s - p.start) / p.length);
  if (!p.arc) return {Vector3::Lerp(p.a, p.b, u), (p.b - p.a).normalized()};
  // The angle grows evenly with distance, so speed along the arc stays steady. At phi = 0 the
  // direction is `along`, the incoming leg.
  const float phi = p.phi0 + (p.phi1 - p.phi0) * u;
  const float c = std::cos(phi), sn = std::sin(phi);
  return {p.centre - p.inward * (p.r * c) + p.along * (p.r * sn),
          (p.along * c + p.inward * sn).normalized()};
}

}  // namespace kb
