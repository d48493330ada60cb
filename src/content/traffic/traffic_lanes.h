#pragma once
// The lanes traffic drives: each street of the road graph carries one lane each way, on
// the right of its centre line. A lane stops short of the junctions at its ends, where a
// curve joins it to the lane a car takes next. The lanes into the car parks are left to the
// player.

#include <vector>

#include "content/world/road_graph.h"
#include "platform/math/math.h"

namespace kb {
class Random;
}

namespace kb::content {

class TrafficLanes {
 public:
  struct Lane {
    int edge = -1;
    /// Driven from the edge's node a to node b.
    bool forward = true;
    /// The nodes it leaves and reaches.
    int from = -1, to = -1;
    /// Metres along the lane (its edge's length).
    float length = 0;
    /// Where driving on the lane starts and ends, metres from its start: short of the
    /// junctions, where the curves between lanes take over.
    float start = 0, end = 0;
  };
  /// A point of a lane and the direction of travel there.
  struct Spot {
    Vector3 position;
    Vector3 direction;
  };

  /// `laneOffset`: metres right of the centre line; `junctionClearance`: metres before a
  /// junction's centre where a lane ends.
  TrafficLanes(const RoadGraph& roads, float laneOffset, float junctionClearance);

  const std::vector<Lane>& lanes() const { return lanes_; }
  const RoadGraph& roads() const { return roads_; }
  /// The node is a junction (three or more lanes meet there): cars take turns across it.
  bool IsJunction(int node) const { return junction_[node]; }
  /// Lanes are joined by a curve across the node: a junction, or a corner where two
  /// streets meet at an angle.
  bool Curved(int node) const { return curved_[node]; }
  /// Lanes leaving a node.
  const std::vector<int>& LeavingFrom(int node) const { return leaving_[node]; }

  /// The spot `along` metres from the lane's start.
  Spot At(int lane, float along) const;
  /// A lane to take after `lane`, picked with `random`: never straight back where it came
  /// from while another way exists, and not onto an edge that `avoid` flags when another
  /// way exists. -1 when no lane leaves its end.
  int PickNext(int lane, Random& random, const std::vector<bool>* avoid = nullptr) const;

  /// The curve across the junction from the end of lane `in` to the start of lane `out`:
  /// a quadratic through the corner where the two lanes would meet.
  struct Curve {
    Vector3 p0, p1, p2;
    float length = 0;
    Spot At(float along) const;
  };
  Curve Link(int in, int out) const;

 private:
  const RoadGraph& roads_;
  float offset_;
  std::vector<Lane> lanes_;
  std::vector<std::vector<int>> leaving_;
  std::vector<bool> junction_, curved_;
};

}  // namespace kb::content
