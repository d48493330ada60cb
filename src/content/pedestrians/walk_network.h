#pragma once
// Where pedestrians walk: the pavements along both sides of every street, joined at the
// junctions' pavement corners, and the zebra crossings between the corners of the grid's
// junctions. A walk runs from one corner to another; a crossing walk has its stretch on
// the road, where a pedestrian waits at the kerb until no car is coming.

#include <vector>

#include "platform/math/math.h"

namespace kb::content {

struct CityPlan;

class WalkNetwork {
 public:
  struct Walk {
    /// Corner to corner, metres; y is the surface walked on.
    std::vector<Vector3> points;
    float length = 0;
    int from = -1, to = -1;
    /// A zebra crossing: between `roadFrom` and `roadTo` metres along it is road.
    bool crossing = false;
    float roadFrom = 0, roadTo = 0;
    /// The junction a crossing belongs to, or the street a pavement runs along.
    int junction = -1, street = -1;
  };
  struct Corner {
    Vector3 position;
    int junction = -1;
    /// Walks that start or end here.
    std::vector<int> walks;
  };
  /// A point of a walk and the way it runs there.
  struct Spot {
    Vector3 position;
    Vector3 direction;
  };

  /// `inset`: metres from a street's centre line to the middle of its pavement.
  explicit WalkNetwork(const CityPlan& plan, float inset = 6.8f);
  WalkNetwork() = default;

  const std::vector<Walk>& walks() const { return walks_; }
  const std::vector<Corner>& corners() const { return corners_; }

  /// The spot `along` metres from the walk's start (clamped to its ends), facing its end.
  Spot At(int walk, float along) const;
  /// The middle of a crossing's stretch of road.
  Vector3 CrossingMiddle(int walk) const;
  /// The centre of a junction the walks go round (the road graph's node of that number).
  Vector3 junctionCentre(int junction) const { return junctions_.at(junction); }

  /// Adds a junction's centre and returns its number.
  int AddJunction(const Vector3& centre);
  /// Adds a corner of a junction and returns its index.
  int AddCorner(const Vector3& p, int junction);
  /// Adds a walk between two corners along `points` (which start at one and end at the
  /// other); returns its index.
  int AddWalk(int from, int to, std::vector<Vector3> points, int street = -1);
  /// Adds a crossing straight over the road from corner `from` to corner `to`, the road
  /// beginning `kerb` metres in from each corner.
  int AddCrossing(int from, int to, float kerb, float roadHeight, int junction);

 private:
  std::vector<Walk> walks_;
  std::vector<Corner> corners_;
  std::vector<Vector3> junctions_;
};

}  // namespace kb::content
