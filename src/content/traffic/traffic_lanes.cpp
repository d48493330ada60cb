#include "content/traffic/traffic_lanes.h"

#include <algorithm>
#include <cmath>

#include "content/world/city_plan.h"
#include "platform/runtime/random.h"

namespace kb::content {

namespace {

Vector3 RightOf(const Vector3& dir) {
  // Y up, Z forward, X right: the right of a heading is forward turned a quarter clockwise.
  return {dir.z, 0, -dir.x};
}

Vector3 Bezier(const Vector3& a, const Vector3& b, const Vector3& c, float t) {
  const float u = 1 - t;
  return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

}  // namespace

TrafficLanes::TrafficLanes(const RoadGraph& roads, float laneOffset, float junctionClearance)
    : roads_(roads), offset_(laneOffset) {
  const auto& edges = roads.edges();
  const size_t nodes = roads.nodes().size();
  leaving_.assign(nodes, {});
  junction_.assign(nodes, false);
  std::vector<int> degree(nodes, 0);
  std::vector<bool> street(edges.size(), false);
  for (size_t e = 0; e < edges.size(); ++e) {
    // Streets are full width; the narrower lanes lead into the car parks.
    street[e] = edges[e].width >= city::kRoadWidth - 0.01f && edges[e].length > 1.0f;
    if (!street[e]) continue;
    degree[edges[e].a]++;
    degree[edges[e].b]++;
  }
  for (size_t n = 0; n < nodes; ++n) junction_[n] = degree[n] >= 3;
  // Where two streets meet at an angle, cars take the corner on a curve too.
  curved_ = junction_;
  std::vector<std::vector<Vector3>> away(nodes);
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!street[e]) continue;
    const auto& pts = edges[e].points;
    const Vector3 fromA = pts[1] - pts[0], fromB = pts[pts.size() - 2] - pts.back();
    away[edges[e].a].push_back(Vector3{fromA.x, 0, fromA.z}.normalized());
    away[edges[e].b].push_back(Vector3{fromB.x, 0, fromB.z}.normalized());
  }
  for (size_t n = 0; n < nodes; ++n)
    if (degree[n] == 2 && Vector3::Dot(away[n][0], away[n][1]) > -0.94f) curved_[n] = true;
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!street[e]) continue;
    for (bool fwd : {true, false}) {
      Lane l;
      l.edge = static_cast<int>(e);
      l.forward = fwd;
      l.from = fwd ? edges[e].a : edges[e].b;
      l.to = fwd ? edges[e].b : edges[e].a;
      l.length = edges[e].length;
      // A node where a street simply goes on is driven through without a curve.
      const float cap = l.length * 0.45f;
      l.start = curved_[l.from] ? std::min(junctionClearance, cap) : 0.0f;
      l.end = l.length - (curved_[l.to] ? std::min(junctionClearance, cap) : 0.0f);
      leaving_[l.from].push_back(static_cast<int>(lanes_.size()));
      lanes_.push_back(l);
    }
  }
}

TrafficLanes::Spot TrafficLanes::At(int lane, float along) const {
  const Lane& l = lanes_[lane];
  const float s = std::clamp(l.forward ? along : l.length - along, 0.0f, l.length);
  Vector3 dir;
  Vector3 p = roads_.PointOn(l.edge, s, &dir);
  if (!l.forward) dir = -dir;
  return {p + RightOf(dir) * offset_, dir};
}

int TrafficLanes::PickNext(int lane, Random& random, const std::vector<bool>* avoid) const {
  const Lane& in = lanes_[lane];
  const auto& out = leaving_[in.to];
  if (out.empty()) return -1;
  std::vector<int> choices;
  auto gather = [&](bool allowBack, bool allowAvoided) {
    choices.clear();
    for (int o : out) {
      if (!allowBack && lanes_[o].edge == in.edge) continue;
      if (!allowAvoided && avoid && (*avoid)[lanes_[o].edge]) continue;
      choices.push_back(o);
    }
  };
  gather(false, false);
  if (choices.empty()) gather(false, true);
  if (choices.empty()) gather(true, true);
  if (choices.empty()) return -1;
  // Straight on is taken more often than a turn.
  const Vector3 inDir = At(lane, in.end).direction;
  std::vector<float> weight;
  float total = 0;
  for (int o : choices) {
    const float straight = Vector3::Dot(inDir, At(o, lanes_[o].start).direction);
    weight.push_back(straight > 0.7f ? 2.0f : 1.0f);
    total += weight.back();
  }
  float pick = random.Range(0.0f, total);
  for (size_t i = 0; i < choices.size(); ++i) {
    if (pick < weight[i]) return choices[i];
    pick -= weight[i];
  }
  return choices.back();
}

TrafficLanes::Curve TrafficLanes::Link(int in, int out) const {
  Curve c;
  const Spot a = At(in, lanes_[in].end);
  const Spot b = At(out, lanes_[out].start);
  c.p0 = a.position;
  c.p2 = b.position;
  c.p1 = (a.position + b.position) * 0.5f;
  // Where the two lanes' lines cross, when they do ahead of the first and behind the second.
  const float den = a.direction.x * b.direction.z - a.direction.z * b.direction.x;
  if (std::fabs(den) > 0.2f) {
    const Vector3 d = b.position - a.position;
    const float t = (d.x * b.direction.z - d.z * b.direction.x) / den;
    const float u = (d.x * a.direction.z - d.z * a.direction.x) / den;
    if (t > 0 && u > 0) c.p1 = a.position + a.direction * t;
  }
  // Length by a few chords.
  Vector3 prev = c.p0;
  for (int i = 1; i <= 8; ++i) {
    const Vector3 p = Bezier(c.p0, c.p1, c.p2, static_cast<float>(i) / 8.0f);
    c.length += (p - prev).magnitude();
    prev = p;
  }
  return c;
}

TrafficLanes::Spot TrafficLanes::Curve::At(float along) const {
  const float t = length > 1e-4f ? std::clamp(along / length, 0.0f, 1.0f) : 1.0f;
  const Vector3 p = Bezier(p0, p1, p2, t);
  // Derivative of the quadratic.
  Vector3 d = (p1 - p0) * (2 * (1 - t)) + (p2 - p1) * (2 * t);
  d.y = 0;
  if (d.sqrMagnitude() < 1e-8f) d = p2 - p0;
  return {p, d.normalized()};
}

}  // namespace kb::content
