/*
 * Works out the whole city from a few measurements and a table of cells. Streets come first,
 * because the park blocks take their shape from a finished street; car parks and the mud pit are
 * then placed on finished blocks, and the road graph is built last from junctions, streets and car
 * parks. Streets refer to junctions by index, and the graph reuses those indexes as node numbers,
 * so the order in which junctions are added matters throughout. The result is made once and shared
 * by later callers.
 */
#include "content/world/city_plan.h"

#include <cmath>

#include "content/world/mesh_builder.h"

namespace kb::content {

using namespace city;

namespace {

// What stands on each grid cell, south row first, west to east. The outer ring of
// cells lies between the grid and the ring road.
constexpr BlockKind kCells[6][6] = {
    {BlockKind::Green, BlockKind::Residential, BlockKind::Offices, BlockKind::Residential,
     BlockKind::Residential, BlockKind::Green},
    {BlockKind::Residential, BlockKind::Residential, BlockKind::Parking, BlockKind::Offices,
     BlockKind::Residential, BlockKind::Residential},
    {BlockKind::Parking, BlockKind::Offices, BlockKind::Downtown, BlockKind::Downtown,
     BlockKind::Offices, BlockKind::Construction},
    {BlockKind::Residential, BlockKind::Offices, BlockKind::Downtown, BlockKind::Downtown,
     BlockKind::Offices, BlockKind::Residential},
    {BlockKind::Residential, BlockKind::Park, BlockKind::Park, BlockKind::Offices,
     BlockKind::Parking, BlockKind::Residential},
    {BlockKind::Green, BlockKind::Residential, BlockKind::Residential, BlockKind::Offices,
     BlockKind::Residential, BlockKind::Green},
};

float GridLine(int i) {
  return kGridMin + kGridStep * static_cast<float>(i);
}

// Walks a centre line: straight pieces and arcs, sampled every few metres.
class PathWalker {
 public:
  // The start is stored at once, so there is always a last point for Arc and EndAt to use.
  PathWalker(const Vector3& start, float heading) : p_(start), heading_(heading) {
    points_.push_back(p_);
  }
  void Straight(float len) {
    p_ = p_ + DirectionOf(heading_) * len;
    points_.push_back(p_);
  }
  /// Turns by `degrees` (positive to the right) on an arc of `radius`.
  void Arc(float radius, float degrees) {
    // The centre of the arc lies a radius away on the side of the turn: to the right for positive
    // degrees, to the left for negative.
    const float side = degrees >= 0 ? 1.0f : -1.0f;
    const Vector3 centre = p_ + RightOf(DirectionOf(heading_)) * (radius * side);
    const float arcLen = radius * std::fabs(degrees) * Mathf::Deg2Rad;
    // Each step covers at most 2.5 m of arc. A 35 degree turn on 30 m is 18.3 m long and gets 8
    // steps; a ring corner, 90 degrees on 80 m, is 125.7 m long and gets 51.
    const int steps = std::max(2, static_cast<int>(std::ceil(arcLen / 2.5f)));
    const Vector3 from = p_ - centre;
    for (int i = 1; i <= steps; ++i) {
      float a = degrees * static_cast<float>(i) / static_cast<float>(steps);
      // Each point is turned from the start of the arc and not from the point before it, so
      // rounding doesn't build up along the curve.
      points_.push_back(centre + Quaternion::Euler(0, a, 0) * from);
    }
    p_ = points_.back();
    heading_ += degrees;
  }
  /// Ends exactly on `end` (removes the rounding of the walk).
  std::vector<Vector3> EndAt(const Vector3& end) {
    // Only the last point moves. The lengths walked must already lead to `end`, or the final
    // stretch would be bent towards it.
    points_.back() = end;
    return points_;
  }

 private:
  Vector3 p_;
  float heading_;
  std::vector<Vector3> points_;
};

}  // namespace

// x goes first in atan2 because heading 0 is +Z and headings grow towards +X. West, (-1, 0, 0),
// comes out as -90 and is returned as 270. DirectionOf is the reverse.
float HeadingOf(const Vector3& d) {
  float h = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  return h < 0 ? h + 360.0f : h;
}

Vector3 DirectionOf(float headingDeg) {
  float r = headingDeg * Mathf::Deg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

const char* BlockKindName(BlockKind k) {
  // With no default case, a compiler can warn when a new kind has no name here. The line after the
  // switch is reached only by a value outside the enum.
  switch (k) {
    case BlockKind::Downtown:
      return "Downtown";
    case BlockKind::Offices:
      return "Offices";
    case BlockKind::Residential:
      return "Residential";
    case BlockKind::Park:
      return "Park";
    case BlockKind::Parking:
      return "Parking";
    case BlockKind::Construction:
      return "Construction";
    case BlockKind::Green:
      return "Green";
  }
  return "?";
}

// Height is ignored and the edges count as inside. The lot's `size` is two-dimensional, so its y
// is the extent along z.
int CityPlan::LotAt(const Vector3& p) const {
  for (size_t i = 0; i < lots.size(); ++i) {
    const ParkingLot& l = lots[i];
    if (std::fabs(p.x - l.centre.x) <= l.size.x * 0.5f &&
        std::fabs(p.z - l.centre.z) <= l.size.y * 0.5f)
      return static_cast<int>(i);
  }
  return -1;
}

// Tests the block's rectangle and not its outline. A point on the curved rim of a corner block, or
// on the strip of park beside the bend, can therefore give -1 although it is on the block's
// surface.
int CityPlan::BlockAt(const Vector3& p) const {
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    if (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z)
      return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Row by row from the south-west. AddStreets must add the grid junctions first and in this same
// order, since the number is worked out and not looked up.
int GridJunction(int i, int j) {
  return j * kGridLines + i;
}

void AddStreet(CityPlan& plan, int from, int to, std::vector<Vector3> centre, bool ring,
               std::string name) {
  Street s;
  s.from = from;
  s.to = to;
  s.centre = std::move(centre);
  s.ring = ring;
  s.name = std::move(name);
  plan.streets.push_back(std::move(s));
}

// The streets' arms at each junction, from the direction each street leaves it.
void MarkArms(CityPlan& plan) {
  // Looks at the centre line's neighbouring point and not at the far junction, so a street that
  // bends is marked by the way it leaves. Each centre line needs at least two points.
  auto mark = [&](int j, const Vector3& towards) {
    Vector3 d = towards - plan.junctions[j].position;
    // The longer axis decides, and a tie counts as north or south. For example, d = (0, 0, -100)
    // gives arm 2, south.
    int arm = std::fabs(d.z) >= std::fabs(d.x) ? (d.z > 0 ? 0 : 2) : (d.x > 0 ? 1 : 3);
    plan.junctions[j].arms[arm] = true;
  };
  for (const Street& s : plan.streets) {
    mark(s.from, s.centre[1]);
    mark(s.to, s.centre[s.centre.size() - 2]);
  }
}

void AddStreets(CityPlan& plan) {
  const int n = kGridLines;
  // These become junctions 0 to 24, in the order GridJunction counts on. The ring's junctions
  // follow from 25.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) plan.junctions.push_back({{GridLine(i), 0, GridLine(j)}, {}});
  auto ringJunction = [&](float x, float z) {
    plan.junctions.push_back({{x, 0, z}, {}});
    return static_cast<int>(plan.junctions.size()) - 1;
  };
  // The size 5 is written out and must match kGridLines, which the loops below run to.
  int south[5], north[5], west[5], east[5];
  for (int i = 0; i < n; ++i) south[i] = ringJunction(GridLine(i), -kRing);
  for (int i = 0; i < n; ++i) north[i] = ringJunction(GridLine(i), kRing);
  for (int j = 0; j < n; ++j) west[j] = ringJunction(-kRing, GridLine(j));
  for (int j = 0; j < n; ++j) east[j] = ringJunction(kRing, GridLine(j));
  auto pos = [&](int j) { return plan.junctions[j].position; };
  auto straight = [&](int a, int b, bool ring, const std::string& name) {
    AddStreet(plan, a, b, {pos(a), pos(b)}, ring, name);
  };

  // East-west streets and north-south avenues of the grid.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i + 1 < n; ++i)
      straight(GridJunction(i, j), GridJunction(i + 1, j), false,
               "Street " + std::to_string(j + 1));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      // Avenues run from south to north. The park edges rely on this, as the left of Park Drive
      // must be its west side.
      int a = GridJunction(i, j), b = GridJunction(i, j + 1);
      if (i == 1 && j == 3) {
        // The park chicane: a bend out to the east and back, on 30 m arcs.
        PathWalker w(pos(a), 0);
        const float r = 30, turn = 35;
        // The two slanting straights fill what the arcs leave over. Of the 100 m between
        // junctions, 20 go to the straight ends and 4 * 30 * sin 35 = 68.8 to the arcs; the
        // remaining 11.2 m northwards, divided by 2 * cos 35, makes each straight about 6.8 m
        // long.
        const float s = (kGridStep - 20 - 4 * r * std::sin(turn * Mathf::Deg2Rad)) /
                        (2 * std::cos(turn * Mathf::Deg2Rad));
        w.Straight(10);
        w.Arc(r, turn);
        w.Straight(s);
        // Twice the turn the other way swings the heading from 35 to -35 degrees. The road is then
        // at its furthest east, about 14.8 m from the straight line, halfway through this arc.
        w.Arc(r, -2 * turn);
        w.Straight(s);
        w.Arc(r, turn);
        w.Straight(10);
        AddStreet(plan, a, b, w.EndAt(pos(b)), false, "Park Drive");
        continue;
      }
      straight(a, b, false, "Avenue " + std::to_string(i + 1));
    }
  // Spokes from the grid out to the ring.
  for (int i = 0; i < n; ++i) {
    straight(GridJunction(i, 0), south[i], false, "Avenue " + std::to_string(i + 1));
    straight(GridJunction(i, n - 1), north[i], false, "Avenue " + std::to_string(i + 1));
  }
  for (int j = 0; j < n; ++j) {
    straight(GridJunction(0, j), west[j], false, "Street " + std::to_string(j + 1));
    straight(GridJunction(n - 1, j), east[j], false, "Street " + std::to_string(j + 1));
  }
  // The ring: straight sides between its junctions, and four rounded corners, driven
  // anticlockwise (every corner a left turn).
  for (int i = 0; i + 1 < n; ++i) {
    // The order of the two ends sets the direction: east along the south side, north along the
    // east side, west along the north side and south along the west side.
    straight(south[i], south[i + 1], true, "Ring Road");
    straight(east[i], east[i + 1], true, "Ring Road");
    straight(north[i + 1], north[i], true, "Ring Road");
    straight(west[i + 1], west[i], true, "Ring Road");
  }
  // 300 - 80 - 200 = 20 m. A corner radius above 100 would make this negative.
  const float lead = kRing - kRingCornerRadius - GridLine(n - 1);  // straight before the arc
  auto corner = [&](int a, int b, float heading) {
    PathWalker w(pos(a), heading);
    w.Straight(lead);
    w.Arc(kRingCornerRadius, -90);
    w.Straight(lead);
    AddStreet(plan, a, b, w.EndAt(pos(b)), true, "Ring Road");
  };
  // From (200, -300) heading east: 20 m on to (220, -300), round to (300, -220), then 20 m north
  // to (300, -200), which is the first junction of the east side.
  corner(south[n - 1], east[0], 90);
  corner(east[n - 1], north[n - 1], 0);
  corner(north[0], west[n - 1], 270);
  corner(west[0], south[0], 180);
  // Needs every street in place, since a junction's arms are the streets that touch it.
  MarkArms(plan);
}

// A rectangle as a band: its west edge and its east edge, south to north.
void RectBand(Block& b, float x0, float z0, float x1, float z1) {
  // Both edges have the same number of points, and points with the same index face each other
  // across the band.
  b.left = {{x0, 0, z0}, {x0, 0, z1}};
  b.right = {{x1, 0, z0}, {x1, 0, z1}};
  b.min = {x0, 0, z0};
  b.max = {x1, 0, z1};
}

// The first match wins, and many streets share a name: each avenue is several of them. The pointer
// is good only while no street is added to the plan.
const Street* FindStreet(const CityPlan& plan, const std::string& name) {
  for (const Street& s : plan.streets)
    if (s.name == name) return &s;
  return nullptr;
}

void AddBlocks(CityPlan& plan) {
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 6; ++col) {
      const BlockKind kind = kCells[row][col];
      // Cells are counted from the ring road, not from the grid. Column 0 spans -300 to -200, and
      // the setback leaves -292 to -208 for the block.
      const float cx0 = -kRing + kGridStep * col, cz0 = -kRing + kGridStep * row;
      const float x0 = cx0 + kBlockSetback, x1 = cx0 + kGridStep - kBlockSetback;
      const float z0 = cz0 + kBlockSetback, z1 = cz0 + kGridStep - kBlockSetback;
      const bool cornerCell = (col == 0 || col == 5) && (row == 0 || row == 5);
      if (cornerCell) {
        // Cut by the ring's corner: a fan from the corner nearest the middle of town.
        const float sx = col == 0 ? -1.0f : 1.0f, sz = row == 0 ? -1.0f : 1.0f;
        const float in = GridLine(4) + kBlockSetback;  // 208
        const float out = kRing - kBlockSetback;       // 292
        const float arcC = kRing - kRingCornerRadius;  // 220
        const float arcR = kRingCornerRadius - kBlockSetback;
        Block b;
        b.kind = kind;
        b.column = col;
        b.row = row;
        std::vector<Vector3> edge{{sx * in, 0, sz * out}, {sx * arcC, 0, sz * out}};
        // The arc's two ends are added outside the loop, so k runs from 1 to 23 to avoid doubling
        // them.
        for (int k = 1; k < 24; ++k) {
          float a = 90.0f * static_cast<float>(k) / 24.0f * Mathf::Deg2Rad;
          edge.push_back({sx * (arcC + arcR * std::sin(a)), 0, sz * (arcC + arcR * std::cos(a))});
        }
        edge.push_back({sx * out, 0, sz * arcC});
        edge.push_back({sx * out, 0, sz * in});
        // One edge is the same point repeated, as many times as the other edge has points, which
        // makes the band a fan.
        b.left.assign(edge.size(), {sx * in, 0, sz * in});
        b.right = edge;
        // Keeps the far corner of the usable rectangle on the block. At 0.68 of the radius along
        // both axes it is 0.68 * 1.414 = 0.96 of the radius from the arc's centre; anything above
        // 0.707 would put it outside the curve.
        const float reach = arcC + arcR * 0.68f;
        b.min = {std::min(sx * in, sx * reach), 0, std::min(sz * in, sz * reach)};
        b.max = {std::max(sx * in, sx * reach), 0, std::max(sz * in, sz * reach)};
        plan.blocks.push_back(std::move(b));
        continue;
      }
      if (kind == BlockKind::Park) {
        // The two park cells share the chicane between them.
        const Street* drive = FindStreet(plan, "Park Drive");
        // The street is used without a null check: AddStreets must have made Park Drive before
        // this runs.
        std::vector<Vector3> centre = TrimPath(drive->centre, kBlockSetback, kBlockSetback);
        Block b;
        b.kind = kind;
        b.column = col;
        b.row = row;
        if (col == 1) {
          std::vector<Vector3> west = OffsetPath(centre, -kBlockSetback);
          // One point for each point of the curved edge, at the same z, so the two edges pair up
          // across the park.
          for (const Vector3& p : west) b.left.push_back({x0, 0, p.z});
          b.right = west;
          b.min = {x0, 0, z0};
          b.max = {x1, 0, z1};
        } else {
          std::vector<Vector3> eastEdge = OffsetPath(centre, kBlockSetback);
          b.left = eastEdge;
          for (const Vector3& p : eastEdge) b.right.push_back({x1, 0, p.z});
          // The 25 m leave room for the bend. The road swings out 14.8 m and its setback adds 8,
          // so the curved edge reaches about 22.8 m while the rectangle starts at 33.
          b.min = {cx0 + 25 + kBlockSetback, 0, z0};
          b.max = {x1, 0, z1};
        }
        plan.blocks.push_back(std::move(b));
        continue;
      }
      Block b;
      b.kind = kind;
      b.column = col;
      b.row = row;
      RectBand(b, x0, z0, x1, z1);
      plan.blocks.push_back(std::move(b));
    }
}

// Bays in four quarters round a cross of aisles, entered from the middle of each side.
void AddLots(CityPlan& plan) {
  // A fixed seed, so the same bays are taken on every run.
  unsigned seed = 12345;
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (const Block& b : plan.blocks) {
    if (b.kind != BlockKind::Parking) continue;
    ParkingLot lot;
    lot.centre = (b.min + b.max) * 0.5f;
    lot.size = {b.max.x - b.min.x, b.max.z - b.min.z};
    // Half a grid step, not half the lot, so the entrances land on the centre lines of the four
    // surrounding streets.
    const float half = kGridStep * 0.5f;
    lot.entrances = {lot.centre + Vector3(0, 0, -half), lot.centre + Vector3(half, 0, 0),
                     lot.centre + Vector3(0, 0, half), lot.centre + Vector3(-half, 0, 0)};
    struct Row {
      float w0;      // inner edge, metres from the middle aisle
      bool outward;  // cars face away from the middle
    };
    const Row rows[] = {{4, true}, {9, false}, {21, true}, {26, false}};
    for (int sw = -1; sw <= 1; sw += 2)
      for (int su = -1; su <= 1; su += 2)
        for (size_t r = 0; r < std::size(rows); ++r)
          for (int k = 0; k < 14; ++k) {
            Bay bay;
            // Bays are 2.5 m wide and 5 m deep. Along a row their centres run from 6.25 to 38.75
            // m, so the bays cover 5 to 40 m, inside the lot's half width of 42.
            float u = 6.25f + 2.5f * static_cast<float>(k), w = rows[r].w0 + 2.5f;
            bay.centre = lot.centre + Vector3(su * u, 0, sw * w);
            // Facing away from the middle means north in the northern half and south in the
            // southern one. An outward row with sw = -1 gives false, hence 180.
            bool north = (sw > 0) == rows[r].outward;
            bay.heading = north ? 0.0f : 180.0f;
            // The row by the middle aisle stays free for the player.
            bay.occupied = r > 0 && rnd() < 0.35f;
            lot.bays.push_back(bay);
          }
    plan.lots.push_back(std::move(lot));
  }
}

void AddHazards(CityPlan& plan) {
  // The middle of the western park cell, which spans x from -200 to -100 and z from 100 to 200.
  plan.hazards.push_back({HazardKind::Pond, {-150, 0, 150}, {44, 30}});
  for (const Block& b : plan.blocks)
    if (b.kind == BlockKind::Construction)
      plan.hazards.push_back(
          {HazardKind::MudPit, (b.min + b.max) * 0.5f + Vector3(4, 0, 0), {34, 28}});
}

void AddRoads(CityPlan& plan) {
  RoadGraph& g = plan.roads;
  // Nodes go in before anything else and in junction order, because the streets' `from` and `to`
  // are passed on as node numbers.
  for (const Junction& j : plan.junctions) g.AddNode(j.position);
  for (const Street& s : plan.streets) g.AddEdge(s.from, s.to, s.centre, kRoadWidth);
  // Lanes into the car parks: from each dropped kerb to the middle of the park.
  for (const ParkingLot& lot : plan.lots) {
    int middle = g.AddNode(lot.centre);
    for (const Vector3& e : lot.entrances) {
      // Looked up afresh for each entrance, after the splits made for the ones before it. The
      // split puts a node on the street, so a route can turn off there into the car park.
      RoadGraph::RoadPoint at = g.Nearest(e);
      int gate = g.SplitEdge(at.edge, at.along);
      g.AddEdge(gate, middle, {g.nodes()[gate].position, lot.centre}, 8.0f);
    }
  }
}

}  // namespace

CityPlan MakeCityPlan() {
  CityPlan plan;
  AddStreets(plan);
  AddBlocks(plan);
  AddLots(plan);
  AddHazards(plan);
  AddRoads(plan);
  return plan;
}

const CityPlan& City() {
  // Built on the first call. C++ makes other threads wait if they arrive while it is being built.
  static const CityPlan plan = MakeCityPlan();
  return plan;
}

const RoadGraph& CityRoads() {
  return City().roads;
}

}  // namespace kb::content
