/*
 * Builds and queries the road network. Nodes and edges refer to each other by index into two
 * vectors that only grow, so an index stays valid after later additions. Nearest turns a world
 * position into an edge and a distance along it, Search finds the shortest way between two such
 * points, and Route joins the pieces of edge through AppendPart. Lengths and distances are
 * measured on the ground plane, while returned road points keep the height of the centre line.
 */
#include "content/world/road_graph.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

// Skips a point within a millimetre, horizontally, of the last one (1e-6 is a squared distance),
// so pieces that meet at a node do not repeat it.
void PushDistinct(std::vector<Vector3>& out, const Vector3& p) {
  if (out.empty() || Flat(out.back() - p).sqrMagnitude() > 1e-6f) out.push_back(p);
}

}  // namespace

int RoadGraph::AddNode(const Vector3& position) {
  nodes_.push_back({position, {}});
  return static_cast<int>(nodes_.size()) - 1;
}

int RoadGraph::AddEdge(int a, int b, std::vector<Vector3> points, float width) {
  Edge e;
  e.a = a;
  e.b = b;
  e.width = width;
  e.points = std::move(points);
  // Adds node a's position when the line does not start there. This also guarantees a point for
  // back() below: an empty list between nodes 20 m apart becomes a straight edge with along {0,
  // 20}.
  if (e.points.empty() || Flat(e.points.front() - nodes_[a].position).sqrMagnitude() > 1e-6f)
    e.points.insert(e.points.begin(), nodes_[a].position);
  if (Flat(e.points.back() - nodes_[b].position).sqrMagnitude() > 1e-6f)
    e.points.push_back(nodes_[b].position);
  e.along.resize(e.points.size());
  float s = 0;
  for (size_t i = 0; i < e.points.size(); ++i) {
    if (i > 0) s += Flat(e.points[i] - e.points[i - 1]).magnitude();
    e.along[i] = s;
  }
  e.length = s;
  edges_.push_back(std::move(e));
  int id = static_cast<int>(edges_.size()) - 1;
  nodes_[a].edges.push_back(id);
  nodes_[b].edges.push_back(id);
  return id;
}

int RoadGraph::SplitEdge(int edge, float along) {
  // A copy, because this slot is overwritten below and AddEdge may reallocate edges_. Both halves
  // must be cut while the unsplit edge is still in place, since PointOn and AppendPart read it by
  // index.
  Edge old = edges_[edge];
  along = Mathf::Clamp(along, 0.0f, old.length);
  Vector3 mid = PointOn(edge, along);
  int node = AddNode(mid);
  std::vector<Vector3> first, second;
  AppendPart(edge, 0, along, first);
  AppendPart(edge, along, old.length, second);
  // The first part keeps the index; node b now ends the second part.
  auto& bEdges = nodes_[old.b].edges;
  bEdges.erase(std::remove(bEdges.begin(), bEdges.end(), edge), bEdges.end());
  auto& aEdges = nodes_[old.a].edges;
  // Node a is given the index back below; taking it out first keeps it from being listed twice.
  aEdges.erase(std::remove(aEdges.begin(), aEdges.end(), edge), aEdges.end());
  Edge replaced;
  replaced.a = old.a;
  replaced.b = node;
  replaced.width = old.width;
  replaced.points = first;
  replaced.along.resize(first.size());
  float s = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    if (i > 0) s += Flat(first[i] - first[i - 1]).magnitude();
    replaced.along[i] = s;
  }
  replaced.length = s;
  edges_[edge] = std::move(replaced);
  aEdges.push_back(edge);
  nodes_[node].edges.push_back(edge);
  AddEdge(node, old.b, second, old.width);
  return node;
}

Vector3 RoadGraph::PointOn(int edge, float along, Vector3* direction) const {
  const Edge& e = edges_[edge];
  if (e.points.size() < 2) {
    if (direction) *direction = Vector3::forward();
    return e.points.empty() ? Vector3{} : e.points[0];
  }
  along = Mathf::Clamp(along, 0.0f, e.length);
  // Finds the first point beyond the target; the clamp keeps a segment on both sides of it. With
  // along {0, 10, 30}, 10 gives i = 2 and t = 0, while 30 gives the end iterator, clamped to i = 2
  // with t = 1.
  size_t i = std::upper_bound(e.along.begin(), e.along.end(), along) - e.along.begin();
  i = std::clamp<size_t>(i, 1, e.points.size() - 1);
  float seg = e.along[i] - e.along[i - 1];
  float t = seg > 0 ? (along - e.along[i - 1]) / seg : 0;
  if (direction) *direction = Flat(e.points[i] - e.points[i - 1]).normalized();
  return Vector3::Lerp(e.points[i - 1], e.points[i], t);
}

// Projects the point onto each segment of each edge, ignoring height. On a tie the first one found
// stays, and in a graph without edges the result keeps edge -1 and an infinite distance.
RoadGraph::RoadPoint RoadGraph::Nearest(const Vector3& p) const {
  RoadPoint best;
  const Vector3 q = Flat(p);
  for (size_t ei = 0; ei < edges_.size(); ++ei) {
    const Edge& e = edges_[ei];
    for (size_t i = 0; i + 1 < e.points.size(); ++i) {
      Vector3 a = Flat(e.points[i]), b = Flat(e.points[i + 1]);
      Vector3 ab = b - a;
      float len2 = ab.sqrMagnitude();
      float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(q - a, ab) / len2) : 0;
      Vector3 c = a + ab * t;
      float d = (q - c).magnitude();
      if (d < best.distance) {
        best.distance = d;
        best.edge = static_cast<int>(ei);
        best.along = e.along[i] + (e.along[i + 1] - e.along[i]) * t;
        best.position = Vector3::Lerp(e.points[i], e.points[i + 1], t);
        best.direction = len2 > 0 ? ab / std::sqrt(len2) : Vector3::forward();
      }
    }
  }
  return best;
}

bool RoadGraph::OnRoad(const Vector3& p, float margin) const {
  RoadPoint r = Nearest(p);
  // On a road 10 m wide with a margin of 1, the point may be up to 4 m from the centre line. Only
  // the nearest centre line is tested.
  return r.edge >= 0 && r.distance <= edges_[r.edge].width * 0.5f - margin;
}

void RoadGraph::AppendPart(int edge, float from, float to, std::vector<Vector3>& out) const {
  const Edge& e = edges_[edge];
  PushDistinct(out, PointOn(edge, from));
  // A larger from walks the edge backwards. With along {0, 10, 30}, going from 25 to 5 gives the
  // points at 25, 10 and 5; the strict comparisons leave the two ends to PointOn.
  if (from <= to) {
    for (size_t i = 0; i < e.points.size(); ++i)
      if (e.along[i] > from && e.along[i] < to) PushDistinct(out, e.points[i]);
  } else {
    for (size_t i = e.points.size(); i-- > 0;)
      if (e.along[i] < from && e.along[i] > to) PushDistinct(out, e.points[i]);
  }
  PushDistinct(out, PointOn(edge, to));
}

float RoadGraph::Search(const RoadPoint& s, const RoadPoint& t, std::vector<int>* path,
                        bool* direct) const {
  // Dijkstra's algorithm, started from both ends of the start edge with the distance to each
  // already paid. Both edges must be valid, so callers check for an empty graph first.
  const size_t n = nodes_.size();
  std::vector<float> dist(n, INFINITY);
  std::vector<int> prevEdge(n, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const Edge& se = edges_[s.edge];
  dist[se.a] = s.along;
  dist[se.b] = std::min(dist[se.b], se.length - s.along);
  open.push({dist[se.a], se.a});
  open.push({dist[se.b], se.b});
  while (!open.empty()) {
    auto [d, u] = open.top();
    open.pop();
    // A shorter way to this node was found after this entry was queued, so the entry is out of
    // date.
    if (d > dist[u]) continue;
    for (int ei : nodes_[u].edges) {
      const Edge& e = edges_[ei];
      int v = e.a == u ? e.b : e.a;
      float nd = d + e.length;
      if (nd < dist[v]) {
        dist[v] = nd;
        prevEdge[v] = ei;
        open.push({nd, v});
      }
    }
  }
  const Edge& te = edges_[t.edge];
  float viaA = dist[te.a] + t.along, viaB = dist[te.b] + (te.length - t.along);
  float best = std::min(viaA, viaB);
  int end = viaA <= viaB ? te.a : te.b;
  bool straight = false;
  // Staying on the shared edge is not always shortest: from 5 to 95 on a 100 m edge costs 90, but
  // a 10 m edge between the same nodes makes it 5 + 10 + 5 = 20.
  if (s.edge == t.edge && std::fabs(s.along - t.along) <= best) {
    best = std::fabs(s.along - t.along);
    straight = true;
  }
  if (direct) *direct = straight;
  if (path && !straight && std::isfinite(best)) {
    path->clear();
    // Nodes from the end back to the first one reached from the start point.
    for (int u = end; u >= 0;) {
      path->push_back(u);
      int ei = prevEdge[u];
      // No previous edge means the node was reached straight from the start point.
      if (ei < 0) break;
      u = edges_[ei].a == u ? edges_[ei].b : edges_[ei].a;
    }
    std::reverse(path->begin(), path->end());
  }
  return best;
}

std::vector<Vector3> RoadGraph::Route(const Vector3& from, const Vector3& to) const {
  std::vector<Vector3> out;
  if (edges_.empty()) return out;
  RoadPoint s = Nearest(from), t = Nearest(to);
  std::vector<int> nodes;
  bool direct = false;
  float len = Search(s, t, &nodes, &direct);
  if (!std::isfinite(len)) return out;
  if (direct) {
    AppendPart(s.edge, s.along, t.along, out);
    return out;
  }
  // The path holds nodes only, so the edge is looked up again. Of parallel edges the shortest is
  // taken, which matches the length Search counted.
  auto edgeBetween = [&](int u, int v) {
    int best = -1;
    for (int ei : nodes_[u].edges) {
      const Edge& e = edges_[ei];
      if ((e.a == u && e.b == v) || (e.a == v && e.b == u))
        if (best < 0 || e.length < edges_[best].length) best = ei;
    }
    return best;
  };
  const Edge& se = edges_[s.edge];
  // From the start point to whichever end of its edge the path leaves by; the last piece below
  // mirrors this.
  AppendPart(s.edge, s.along, nodes.front() == se.a ? 0 : se.length, out);
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    int ei = edgeBetween(nodes[i], nodes[i + 1]);
    const Edge& e = edges_[ei];
    bool forward = e.a == nodes[i];
    AppendPart(ei, forward ? 0 : e.length, forward ? e.length : 0, out);
  }
  const Edge& te = edges_[t.edge];
  AppendPart(t.edge, nodes.back() == te.a ? 0 : te.length, t.along, out);
  return out;
}

std::vector<Vector3> RoadGraph::LaneRoute(const Vector3& from, const Vector3& to,
                                          float laneOffset) const {
  std::vector<Vector3> centre = Route(from, to);
  if (centre.size() < 2) return centre;
  return OffsetPath(centre, laneOffset);
}

float RoadGraph::RouteLength(const Vector3& from, const Vector3& to) const {
  if (edges_.empty()) return INFINITY;
  return Search(Nearest(from), Nearest(to), nullptr, nullptr);
}

bool RoadGraph::Connected() const {
  if (nodes_.empty()) return true;
  std::vector<bool> seen(nodes_.size(), false);
  std::vector<int> stack{0};
  seen[0] = true;
  size_t count = 1;
  while (!stack.empty()) {
    int u = stack.back();
    stack.pop_back();
    for (int ei : nodes_[u].edges) {
      int v = edges_[ei].a == u ? edges_[ei].b : edges_[ei].a;
      if (!seen[v]) {
        // Marked when pushed rather than when popped, so a node reached by several edges is
        // counted once.
        seen[v] = true;
        ++count;
        stack.push_back(v);
      }
    }
  }
  return count == nodes_.size();
}

}  // namespace kb::content
