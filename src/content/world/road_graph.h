#pragma once
// The city's roads as a graph: nodes at junctions (and where a lane leads into a car
// park), edges along each road's centre line. Finds the road under a point and the
// shortest way along the roads between two points, on the centre line or on the
// right-hand lane.

#include <vector>

#include "platform/math/math.h"

namespace kb::content {

class RoadGraph {
 public:
  struct Node {
    Vector3 position;
    std::vector<int> edges;
  };
  struct Edge {
    int a = -1, b = -1;
    /// Centre line from node a to node b, both ends included.
    std::vector<Vector3> points;
    /// Metres along the centre line at each point (0 at a, length at b).
    std::vector<float> along;
    float length = 0;
    /// Kerb to kerb, metres.
    float width = 10;
  };
  /// The nearest road to a point.
  struct RoadPoint {
    int edge = -1;
    /// Metres from the edge's node a.
    float along = 0;
    /// On the centre line.
    Vector3 position;
    /// Unit direction from a towards b there.
    Vector3 direction;
    /// Horizontal metres from the query point to the centre line.
    float distance = INFINITY;
  };

  int AddNode(const Vector3& position);
  /// An edge from node a to node b along `points` (which should start at a and end at b).
  int AddEdge(int a, int b, std::vector<Vector3> points, float width);
  /// Splits an edge `along` metres from its node a with a new node there; the first part
  /// keeps the edge's index. Returns the new node.
  int SplitEdge(int edge, float along);

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<Edge>& edges() const { return edges_; }
  bool empty() const { return edges_.empty(); }

  RoadPoint Nearest(const Vector3& p) const;
  /// The point lies on a road surface, at least `margin` metres inside its kerbs.
  bool OnRoad(const Vector3& p, float margin = 0) const;
  /// Point `along` metres from node a of an edge, and the direction of travel a -> b there.
  Vector3 PointOn(int edge, float along, Vector3* direction = nullptr) const;

  /// The shortest way along the roads from the road nearest `from` to the road nearest
  /// `to`: centre-line points from the first to the last. Empty when no road joins them.
  std::vector<Vector3> Route(const Vector3& from, const Vector3& to) const;
  /// The same, kept `laneOffset` metres to the right of the centre line (the near lane).
  std::vector<Vector3> LaneRoute(const Vector3& from, const Vector3& to, float laneOffset) const;
  /// Metres of Route(from, to); INFINITY when no road joins them.
  float RouteLength(const Vector3& from, const Vector3& to) const;
  /// Every node can be reached from every other.
  bool Connected() const;

 private:
  /// Points of an edge between two distances along it, in the order given.
  void AppendPart(int edge, float from, float to, std::vector<Vector3>& out) const;
  float Search(const RoadPoint& s, const RoadPoint& t, std::vector<int>* nodePath,
               bool* direct) const;

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
};

}  // namespace kb::content
