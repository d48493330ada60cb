#pragma once
// The plan of the city the driving scene takes place in: junctions and the streets
// between them (a grid of avenues, a chicane through the park and a ring road with
// rounded corners), the blocks between the streets and what stands on them, the car
// parks with their bays, and the two hazards (the park pond and the construction site's
// mud pit). Pure data; the environment template turns it into geometry and colliders,
// and the level table places checkpoints and jobs on its roads.
//
// Metres; X east, Z north, Y up. Headings are degrees about Y: 0 faces north (+Z), 90
// faces east (+X).

#include <array>
#include <string>
#include <vector>

#include "content/world/road_graph.h"
#include "platform/math/math.h"

namespace kb::content {

namespace city {
/// Kerb to kerb.
inline constexpr float kRoadWidth = 10.0f;
inline constexpr float kHalfRoad = kRoadWidth * 0.5f;
/// The near lane's centre, right of the centre line.
inline constexpr float kLaneOffset = 2.5f;
inline constexpr float kPavementWidth = 3.0f;
/// Road edge to the start of a block (the pavement's far side).
inline constexpr float kBlockSetback = kHalfRoad + kPavementWidth;
/// Height of a pavement's top above the road.
inline constexpr float kKerbHeight = 0.15f;
/// Block surfaces sit a centimetre under the pavement they meet.
inline constexpr float kBlockHeight = 0.14f;
/// Distance between neighbouring avenues.
inline constexpr float kGridStep = 100.0f;
/// Avenues and streets cross at -200, -100, 0, 100 and 200 on both axes.
inline constexpr int kGridLines = 5;
inline constexpr float kGridMin = -200.0f;
/// The ring road's straight sides.
inline constexpr float kRing = 300.0f;
/// Radius of the ring road's corners.
inline constexpr float kRingCornerRadius = 80.0f;
/// The walls that keep the car in the map stand this far out on every side.
inline constexpr float kBoundary = 380.0f;
}  // namespace city

/// Heading (degrees) of a direction in the XZ plane.
float HeadingOf(const Vector3& direction);
/// Unit direction of a heading.
Vector3 DirectionOf(float headingDeg);

enum class BlockKind { Downtown, Offices, Residential, Park, Parking, Construction, Green };
const char* BlockKindName(BlockKind k);

struct Junction {
  Vector3 position;
  /// A street leaves to the north, east, south, west.
  std::array<bool, 4> arms{};
};

struct Street {
  int from = -1, to = -1;
  /// Centre line from junction `from` to junction `to`.
  std::vector<Vector3> centre;
  bool ring = false;
  std::string name;
};

/// A parking bay: where a parked car stands, facing into the bay.
struct Bay {
  Vector3 centre;
  float heading = 0;
  /// A parked car stands in it.
  bool occupied = false;
};

struct ParkingLot {
  Vector3 centre;
  /// Usable surface, x and z.
  Vector2 size;
  std::vector<Bay> bays;
  /// Where the kerb is dropped to let cars in: the point on the street's centre line.
  std::vector<Vector3> entrances;
};

struct Block {
  BlockKind kind = BlockKind::Green;
  /// Grid cell: 0..5 west to east, south to north.
  int column = 0, row = 0;
  /// Outline of the block's surface as a band between two outlines.
  std::vector<Vector3> left, right;
  /// The rectangle that buildings and trees may use.
  Vector3 min, max;
};

enum class HazardKind { Pond, MudPit };

struct Hazard {
  HazardKind kind = HazardKind::Pond;
  Vector3 centre;
  /// Extent in x and z; a pond is the ellipse inside it.
  Vector2 size;
};

struct CityPlan {
  std::vector<Junction> junctions;
  std::vector<Street> streets;
  std::vector<Block> blocks;
  std::vector<ParkingLot> lots;
  std::vector<Hazard> hazards;
  /// Streets, and the lanes into the car parks.
  RoadGraph roads;

  /// Index of the car park whose surface holds the point, or -1.
  int LotAt(const Vector3& p) const;
  /// Index of the block whose rectangle holds the point, or -1.
  int BlockAt(const Vector3& p) const;
};

/// Draws up the city (always the same one).
CityPlan MakeCityPlan();
/// The city, drawn up on first use and kept for the run.
const CityPlan& City();
/// The city's roads, for routing along them.
const RoadGraph& CityRoads();

}  // namespace kb::content
