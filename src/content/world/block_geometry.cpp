// The blocks between the streets: towers downtown, office blocks, terraces of houses
// with gardens, the park with its pond, the car parks with their bays and parked cars,
// and the construction site with its mud pit.
#include <algorithm>
#include <cmath>

#include "content/world/city_model_parts.h"
#include "content/world/city_textures.h"
#include "content/world/props.h"

namespace kb::content::detail {

using namespace city;

namespace {

// The switch has no default, so the return after it covers a value outside the four styles and
// falls back to the office front.
CityMaterial FacadeMaterial(FacadeStyle s) {
  switch (s) {
    case FacadeStyle::Glass:
      return CityMaterial::BuildingGlass;
    case FacadeStyle::Office:
      return CityMaterial::BuildingOffice;
    case FacadeStyle::Brick:
      return CityMaterial::BuildingBrick;
    case FacadeStyle::Plaster:
      return CityMaterial::BuildingPlaster;
  }
  return CityMaterial::BuildingOffice;
}

// Pastel house paints.
const Color kPlasterTints[] = {
    {1.0f, 0.93f, 0.8f, 1}, {0.92f, 0.96f, 1.0f, 1}, {1.0f, 0.86f, 0.78f, 1},
    {0.9f, 1.0f, 0.88f, 1}, {1.0f, 1.0f, 0.92f, 1},  {0.96f, 0.88f, 0.95f, 1},
};
// CarPark picks from this table with the literal bounds 0 and 7, so adding or removing a paint
// means changing those bounds as well.
const Color kCarPaints[] = {
    {0.8f, 0.1f, 0.1f, 1},   {0.12f, 0.25f, 0.6f, 1}, {0.9f, 0.9f, 0.92f, 1},
    {0.1f, 0.1f, 0.12f, 1},  {0.6f, 0.62f, 0.65f, 1}, {0.2f, 0.45f, 0.3f, 1},
    {0.95f, 0.75f, 0.1f, 1}, {0.45f, 0.3f, 0.2f, 1},
};

// Width runs along x and depth along z: the body is never turned, so a house facing another way
// swaps the two. Only the gable roof takes an angle.
struct Building {
  Vector3 centre;  // at ground level
  float width, depth;
  int floors;
  FacadeStyle style;
  // Chooses the roof: a pitched one, possibly with a chimney, or a flat one with parapet and plant
  // room. ridgeYaw is read only when this is set.
  bool gable = false;
  /// Turn of a gable roof's ridge: along z (0) or along x (90).
  float ridgeYaw = 0;
};

// Stacks one building from the ground up: body, then roof, then what stands on the roof. Only the
// body goes into `solids`; roof, chimney, parapet and mast are drawn without a box. Each random
// draw moves `rnd` on, so an added or removed draw changes whatever is built later in the same
// block.
void AddBuilding(MeshBuilder& b, std::vector<SolidBox>& solids, const Building& k,
                 PlanRandom& rnd) {
  const FacadeGrid g = FacadeGridOf(k.style);
  // The extra 0.4 m is a strip of wall above the last whole floor.
  const float height = g.floor * static_cast<float>(k.floors) + 0.4f;
  // One repeat of the facade texture covers g.bays bays by g.floors floors, so the tile is that
  // many metres and the drawn windows keep their real size on a building of any height.
  const Vector2 tile{g.bay * static_cast<float>(g.bays), g.floor * static_cast<float>(g.floors)};
  // Starts the texture at a random bay so that neighbours of one style differ. The sideways shift
  // is a whole number of bays, which keeps windows from being cut at the corners: with 8 bays, a
  // draw of 3 gives 3 / 8 = 0.375.
  b.SetSideUvOffset({static_cast<float>(rnd.Int(0, g.bays - 1)) / g.bays,
                     static_cast<float>(rnd.Int(0, 3)) / g.floors * 0.0f});
  if (k.style == FacadeStyle::Plaster) b.SetColor(kPlasterTints[rnd.Int(0, 5)]);
  const Placement body(k.centre + Vector3(0, height * 0.5f, 0));
  b.Box2(Slot(FacadeMaterial(k.style)), Slot(CityMaterial::Roof), body, {k.width, height, k.depth},
         tile, {8, 8}, MeshBuilder::kNoBottom);
  // Tint and offset stay set in the builder, which the whole block shares, so both go back to
  // neutral before the roof is added.
  b.SetColor(Color::white());
  b.SetSideUvOffset({});
  solids.push_back({body.position, {k.width, height, k.depth}});
  const Vector3 top = k.centre + Vector3(0, height, 0);
  if (k.gable) {
    const bool alongX = k.ridgeYaw != 0;
    // `w` lies across the ridge and `l` along it, before the turn, so the two sides swap when the
    // ridge runs along x. The 0.6 m gives 0.3 m of eaves on each side. A body 12 m in x and 10 m
    // in z with yaw 90 gets w = 10.6, l = 12.6 and a roof about 4.03 m high.
    const float w = (alongX ? k.depth : k.width) + 0.6f, l = (alongX ? k.width : k.depth) + 0.6f;
    b.GableRoof(Slot(CityMaterial::RoofTiles), Slot(FacadeMaterial(k.style)),
                Placement(top, k.ridgeYaw), w, l, std::min(w, l) * 0.38f, {4, 4}, tile);
    // A chimney.
    if (rnd.Next() < 0.6f)
      b.Box(Slot(CityMaterial::BuildingBrick),
            Placement(top + Vector3(k.width * 0.25f, 1.6f, k.depth * 0.15f)), {0.6f, 2.2f, 0.6f},
            {3.5f * 8, 3.0f * 8});
    return;
  }
  // Flat roofs carry a parapet and the lift and plant rooms.
  const float par = 0.8f;
  // The parapet's outer faces are flush with the walls. The two runs along z take the full depth;
  // the two along x are 0.6 m shorter, so they fit between the 0.3 m thick others and no faces
  // overlap at the corners.
  for (int s = -1; s <= 1; s += 2) {
    b.Box(Slot(CityMaterial::Steel),
          Placement(top + Vector3(s * (k.width * 0.5f - 0.15f), par * 0.5f, 0)),
          {0.3f, par, k.depth}, {4, 4}, MeshBuilder::kNoBottom);
    b.Box(Slot(CityMaterial::Steel),
          Placement(top + Vector3(0, par * 0.5f, s * (k.depth * 0.5f - 0.15f))),
          {k.width - 0.6f, par, 0.3f}, {4, 4}, MeshBuilder::kNoBottom);
  }
  // A room takes at most 40% of the width and shifts by up to 2 m, so above 12 m it stays inside
  // the parapet: on a 20 m roof it reaches 4 + 2 = 6 m from the middle, with the edge at 10 m.
  if (k.width > 12) {
    Vector3 room{k.width * rnd.Range(0.25f, 0.4f), rnd.Range(2.5f, 4.0f),
                 k.depth * rnd.Range(0.25f, 0.4f)};
    b.Box2(Slot(CityMaterial::Steel), Slot(CityMaterial::Roof),
           Placement(top + Vector3(rnd.Range(-2, 2), room.y * 0.5f, rnd.Range(-2, 2))), room,
           {4, 4}, {8, 8}, MeshBuilder::kNoBottom);
  }
  // Gabled houses have returned by now, so only tall flat roofs get a mast. With 3.5 m floors, 20
  // storeys (70.4 m) would be the first to qualify.
  if (height > 70)
    b.Cylinder(Slot(CityMaterial::Steel), Placement(top + Vector3(0, 3, 0)), 0.25f, 14, 6, true, 4,
               0.06f);
}

// A footprint that holds whole bays of the style's facade.
float Bays(float metres, FacadeStyle style) {
  // Rounds to the nearest whole bay, with at least two, so the result can fall a little outside
  // the range the caller drew from. With a 3.5 m bay, 24 m is 6.86 bays, which becomes 7 and gives
  // 24.5 m.
  float bay = FacadeGridOf(style).bay;
  return std::max(2.0f, std::round(metres / bay)) * bay;
}

FacadeStyle Pick(PlanRandom& rnd, float glass, float office, float brick) {
  float r = rnd.Next();
  if (r < glass) return FacadeStyle::Glass;
  if (r < glass + office) return FacadeStyle::Office;
  if (r < glass + office + brick) return FacadeStyle::Brick;
  return FacadeStyle::Plaster;
}

// Trees scattered over a rectangle, kept apart and away from the given keep-out boxes.
void ScatterTrees(MeshBuilder& b, CollisionMesh& solid, PlanRandom& rnd, Vector3 min, Vector3 max,
                  int count, float gap, const std::vector<SolidBox>& avoid, float lo = 6,
                  float hi = 10) {
  // Draws random spots and throws away those that do not fit. The limit of 12 tries per wanted
  // tree ends the loop when the area is too crowded, so fewer than `count` trees may be planted.
  std::vector<Vector3> placed;
  for (int tries = 0; tries < count * 12 && static_cast<int>(placed.size()) < count; ++tries) {
    Vector3 p{rnd.Range(min.x, max.x), kBlockHeight, rnd.Range(min.z, max.z)};
    bool ok = true;
    // Both points have the same height, so this is the distance on the ground; comparing squares
    // saves the root.
    for (const Vector3& q : placed)
      if ((p - q).sqrMagnitude() < gap * gap) ok = false;
    // Each box is widened by 2 m on every side and tested in plan only; its height plays no part.
    for (const SolidBox& a : avoid)
      if (std::fabs(p.x - a.centre.x) < a.size.x * 0.5f + 2 &&
          std::fabs(p.z - a.centre.z) < a.size.z * 0.5f + 2)
        ok = false;
    if (!ok) continue;
    placed.push_back(p);
    // Size and seed are drawn only for an accepted spot, so a rejected try uses up just its two
    // coordinates.
    AddTree(b, &solid, p, rnd.Range(lo, hi), rnd.Seed());
  }
}

// Sets one tower near the middle of each quarter of the block. On a block 100 m wide the centres
// lie at 25 m and 75 m, each moved by up to 2 m.
void Downtown(MeshBuilder& b, std::vector<SolidBox>& solids, CollisionMesh& solid, const Block& k,
              PlanRandom& rnd) {
  const Vector3 size = k.max - k.min;
  for (int ix = 0; ix < 2; ++ix)
    for (int iz = 0; iz < 2; ++iz) {
      // The style must come first, because the footprint is rounded to its bay width and the range
      // of floors depends on it. The weights here add up to 1, which leaves no share for brick or
      // plaster.
      FacadeStyle style = Pick(rnd, 0.7f, 0.3f, 0);
      Building t;
      t.style = style;
      t.width = Bays(rnd.Range(24, 33), style);
      t.depth = Bays(rnd.Range(24, 33), style);
      t.floors = style == FacadeStyle::Glass ? rnd.Int(10, 26) : rnd.Int(9, 18);
      t.centre = k.min + Vector3(size.x * (0.25f + 0.5f * ix) + rnd.Range(-2, 2), 0,
                                 size.z * (0.25f + 0.5f * iz) + rnd.Range(-2, 2));
      AddBuilding(b, solids, t, rnd);
    }
  // Plane trees at the plaza's corners.
  const float in = 3.5f;
  for (float x : {k.min.x + in, k.max.x - in})
    for (float z : {k.min.z + in, k.max.z - in})
      AddTree(b, &solid, {x, kBlockHeight, z}, rnd.Range(7, 9), rnd.Seed());
}

// Divides the block into a three by three grid with a building in each outer cell. On a 90 m side
// the cell centres fall at 15, 45 and 75 m.
void Offices(MeshBuilder& b, std::vector<SolidBox>& solids, CollisionMesh& solid, const Block& k,
             PlanRandom& rnd) {
  const Vector3 size = k.max - k.min;
  const float cell = size.x / 3;
  for (int ix = 0; ix < 3; ++ix)
    for (int iz = 0; iz < 3; ++iz) {
      Vector3 c = k.min + Vector3(cell * (ix + 0.5f), 0, (size.z / 3) * (iz + 0.5f));
      if (ix == 1 && iz == 1) {
        // A courtyard with trees in the middle.
        for (int t = 0; t < 3; ++t)
          AddTree(b, &solid, c + Vector3(rnd.Range(-7, 7), kBlockHeight, rnd.Range(-7, 7)),
                  rnd.Range(6, 8), rnd.Seed());
        continue;
      }
      Building o;
      o.style = Pick(rnd, 0.2f, 0.45f, 0.15f);
      o.width = Bays(rnd.Range(17, 23), o.style);
      o.depth = Bays(rnd.Range(17, 23), o.style);
      o.floors = rnd.Int(4, 10);
      o.centre = c;
      AddBuilding(b, solids, o, rnd);
    }
}

// Lines the block's four edges with houses, long side to the street, and plants trees in the space
// they enclose.
void Houses(MeshBuilder& b, std::vector<SolidBox>& solids, CollisionMesh& solid, const Block& k,
            PlanRandom& rnd) {
  const float front = 3.0f, depth = 10.0f;
  const Vector3 size = k.max - k.min;
  // `len` is the length along the street and is drawn after the style, whose bay it is rounded to.
  // The ridge follows the long side.
  auto house = [&](const Vector3& c, bool alongX) {
    Building h;
    h.style = rnd.Next() < 0.5f ? FacadeStyle::Brick : FacadeStyle::Plaster;
    float len = Bays(rnd.Range(11, 15), h.style);
    h.width = alongX ? len : depth;
    h.depth = alongX ? depth : len;
    h.floors = rnd.Int(2, 3);
    h.gable = true;
    h.ridgeYaw = alongX ? 90.0f : 0.0f;
    h.centre = c;
    AddBuilding(b, solids, h, rnd);
  };
  const int perSide = 4;
  const float step = size.x / perSide;
  for (int i = 0; i < perSide; ++i) {
    float x = k.min.x + step * (i + 0.5f);
    house({x, 0, k.min.z + front + depth * 0.5f}, true);
    house({x, 0, k.max.z - front - depth * 0.5f}, true);
  }
  // Skips the first and last places, since the rows along x already fill the corners. On an 80 m
  // side those rows stand at 10, 30, 50 and 70 m, and these columns only at 30 and 50 m.
  for (int i = 1; i < perSide - 1; ++i) {
    float z = k.min.z + (size.z / perSide) * (i + 0.5f);
    house({k.min.x + front + depth * 0.5f, 0, z}, false);
    house({k.max.x - front - depth * 0.5f, 0, z}, false);
  }
  // Back gardens.
  const float inset = front + depth + 3;
  // `solids` holds just this block's houses at this point, so it can serve directly as the
  // keep-out list.
  ScatterTrees(b, solid, rnd, k.min + Vector3(inset, 0, inset), k.max - Vector3(inset, 0, inset), 7,
               7, solids, 5, 9);
}

// Ponds are laid before the trees, because their boxes form the keep-out list for the scattering.
void Park(MeshBuilder& b, CollisionMesh& solid, const CityPlan& plan, const Block& k,
          PlanRandom& rnd) {
  std::vector<SolidBox> avoid;
  for (const Hazard& h : plan.hazards)
    if (h.kind == HazardKind::Pond) {
      const Vector3& c = h.centre;
      // The plan lists hazards for the whole city; a pond centred outside this block is passed
      // over.
      if (c.x < k.min.x || c.x > k.max.x || c.z < k.min.z || c.z > k.max.z) continue;
      // The 6 m adds 3 m per side, and ScatterTrees adds 2 m more, so trunks stand at least 5 m
      // from the rectangle round the water.
      avoid.push_back({c, {h.size.x + 6, 1, h.size.y + 6}});
      // Water in an ellipse, inside a low stone rim.
      const int n = 40;
      // `centre` repeats one point so that the band between it and the shore becomes a filled fan.
      // The last point of each outline falls on the first again, which closes the ring.
      std::vector<Vector3> water, rim, centre(n + 1, c);
      for (int i = 0; i <= n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / n;
        Vector3 d{std::sin(a) * h.size.x * 0.5f, 0, std::cos(a) * h.size.y * 0.5f};
        water.push_back(c + d);
        // One factor scales the whole ellipse, so the rim is 1.6 m wide at the z ends and in
        // proportion elsewhere. For a pond 30 m by 20 m the factor is 1.16, giving 2.4 m at the x
        // ends.
        rim.push_back(c + d * (1.0f + 1.6f / (h.size.y * 0.5f)));
      }
      // The small lift keeps the water from flickering against the lawn in the same plane.
      b.Band(Slot(CityMaterial::Water), centre, water, kBlockHeight + 0.006f, 4);
      b.Band(Slot(CityMaterial::StoneWall), water, rim, kBlockHeight + 0.05f, 2, 0.05f,
             Slot(CityMaterial::StoneWall), false);
    }
  ScatterTrees(b, solid, rnd, k.min + Vector3(3, 0, 3), k.max - Vector3(3, 0, 3), 26, 8, avoid, 6,
               12);
}

void CarPark(MeshBuilder& b, std::vector<SolidBox>& solids, CollisionMesh& solid,
             const ParkingLot& lot, PlanRandom& rnd) {
  const float y = CityModel::kRoadSurface + 0.012f;
  const float lineW = 0.12f;
  for (const Bay& bay : lot.bays) {
    // Lines on both long sides of the bay and across its far end.
    const Vector3 f = DirectionOf(bay.heading), r = RightOf(f);
    for (int s = -1; s <= 1; s += 2) {
      // A bay is 2.5 m wide and 5 m long, so its side lines run 1.25 m to either side of the
      // centre and 2.5 m forward and back, in the bay's own directions.
      Vector3 a = bay.centre + r * (s * 1.25f) - f * 2.5f,
              c = bay.centre + r * (s * 1.25f) + f * 2.5f;
      Vector3 w = r * (lineW * 0.5f);
      b.Quad(Slot(CityMaterial::RoadPaint), {a.x - w.x, y, a.z - w.z}, {c.x - w.x, y, c.z - w.z},
             {c.x + w.x, y, c.z + w.z}, {a.x + w.x, y, a.z + w.z}, Vector3::up(), {0, 0}, {0, 1},
             {1, 1}, {1, 0});
    }
    if (bay.occupied) {
      AddParkedCar(b, bay.centre, bay.heading + rnd.Range(-3, 3) * 0, kCarPaints[rnd.Int(0, 7)]);
      Vector3 s = ParkedCarSize();
      solids.push_back({bay.centre + Vector3(0, s.y * 0.5f, 0), s});
    }
  }
  // Trees along the car park's outer edges, clear of the entrances.
  for (int sw = -1; sw <= 1; sw += 2)
    for (float u = -36; u <= 36; u += 12) {
      // With steps of 12 m from -36 to 36 this drops only the middle tree, leaving six on each of
      // the four sides.
      if (std::fabs(u) < 8) continue;
      AddTree(b, &solid, lot.centre + Vector3(u, 0, sw * 40.0f), rnd.Range(6, 8), rnd.Seed());
      AddTree(b, &solid, lot.centre + Vector3(sw * 40.0f, 0, u), rnd.Range(6, 8), rnd.Seed());
    }
}

// Draws each mud pit in the plan with its barriers, then places the crane and containers from the
// block's own corners.
void ConstructionSite(MeshBuilder& b, std::vector<SolidBox>& solids, const CityPlan& plan,
                      const Block& k, PlanRandom& rnd) {
  for (const Hazard& h : plan.hazards) {
    if (h.kind != HazardKind::MudPit) continue;
    const Vector3 c = h.centre;
    const float hx = h.size.x * 0.5f, hz = h.size.y * 0.5f, y = kBlockHeight + 0.006f;
    b.Quad(Slot(CityMaterial::Mud), c + Vector3(-hx, y, -hz), c + Vector3(-hx, y, hz),
           c + Vector3(hx, y, hz), c + Vector3(hx, y, -hz), Vector3::up(), {0, 0}, {0, 1}, {1, 1},
           {1, 0});
    // Barrier boards on posts round the pit, open on the side facing the street.
    auto board = [&](const Vector3& at, float yaw) {
      // `at` is the point on the ground below the board's middle. The posts' offset of 0.9 m is
      // turned by the same yaw, so they stay under the board's ends. Boards are not entered in
      // `solids`.
      b.Box(Slot(CityMaterial::Barrier), Placement(at + Vector3(0, 0.9f, 0), yaw),
            {2.0f, 0.35f, 0.06f}, {2, 0.35f});
      for (int s = -1; s <= 1; s += 2)
        b.Box(Slot(CityMaterial::Pole),
              Placement(at + Placement({}, yaw).Direction({s * 0.9f, 0.55f, 0}), yaw),
              {0.06f, 1.1f, 0.06f});
    };
    // Boards 2 m long every 2.6 m leave gaps of 0.6 m between them, 1.5 m outside the pit's edge.
    for (float x = -hx + 1.5f; x < hx; x += 2.6f) {
      board(c + Vector3(x, kBlockHeight, -hz - 1.5f), 0);
      board(c + Vector3(x, kBlockHeight, hz + 1.5f), 0);
    }
    // This side leaves out boards centred within 5 m of the middle, which makes the opening; the
    // opposite side below has the full row.
    for (float z = -hz + 1.5f; z < hz; z += 2.6f)
      if (std::fabs(z) > 5) board(c + Vector3(-hx - 1.5f, kBlockHeight, z), 90);
    for (float z = -hz + 1.5f; z < hz; z += 2.6f)
      board(c + Vector3(hx + 1.5f, kBlockHeight, z), 90);
    for (int i = 0; i < 8; ++i)
      AddCone(b, c + Vector3(-hx - 3.0f, kBlockHeight, rnd.Range(-hz, hz)));
  }
  // A tower crane and a few containers.
  const Vector3 crane{k.max.x - 6, kBlockHeight, k.min.z + 8};
  const float mast = 38;
  b.Box(Slot(CityMaterial::CraneYellow), Placement(crane + Vector3(0, mast * 0.5f, 0)),
        {1.8f, mast, 1.8f}, {2, 2});
  // The jib is 36 m long and centred 14 m towards low x, so it reaches from 32 m on that side of
  // the mast to 4 m on the other, over the block.
  b.Box(Slot(CityMaterial::CraneYellow), Placement(crane + Vector3(-14, mast + 0.6f, 0)),
        {36, 1.2f, 1.2f}, {2, 2});
  b.Box(Slot(CityMaterial::Steel), Placement(crane + Vector3(7, mast + 0.2f, 0)), {4, 2.2f, 2.2f},
        {2, 2});
  b.Box(Slot(CityMaterial::Steel), Placement(crane + Vector3(0, mast + 1.6f, 0)),
        {2.4f, 2.4f, 2.4f}, {2, 2});
  // Only the mast gets a box, 0.2 m wider on each side than it is drawn; the parts on top are
  // about 38 m up.
  solids.push_back({crane + Vector3(0, mast * 0.5f, 0), {2.2f, mast, 2.2f}});
  const Color tints[] = {{0.25f, 0.45f, 0.8f, 1}, {0.85f, 0.3f, 0.2f, 1}, {0.3f, 0.65f, 0.35f, 1}};
  const Vector3 boxes[] = {{k.min.x + 6, 0, k.min.z + 10},
                           {k.min.x + 6, 0, k.max.z - 10},
                           {k.max.x - 8, 0, k.max.z - 8}};
  for (int i = 0; i < 3; ++i) {
    const Vector3 size{2.45f, 2.6f, 6.1f};
    b.SetColor(tints[i]);
    b.Box(Slot(CityMaterial::Steel),
          Placement(boxes[i] + Vector3(0, kBlockHeight + size.y * 0.5f, 0)), size, {2.6f, 2.6f},
          MeshBuilder::kNoBottom);
    b.SetColor(Color::white());
    solids.push_back({boxes[i] + Vector3(0, kBlockHeight + size.y * 0.5f, 0), size});
  }
}

}  // namespace

// Builds each block as a piece of its own. Ground and trees add to the shared `solid` mesh, while
// buildings, parked cars, the crane and containers are gathered as boxes and handed over with the
// piece.
void AddBlocks(const CityPlan& plan, CityModel& model, CollisionMesh& solid) {
  for (const Block& k : plan.blocks) {
    // The seed depends only on the block's place, so changing one block does not disturb the
    // random choices in the others. Row 2, column 3 gives 16; seeds stay distinct while there are
    // at most six columns.
    PlanRandom rnd(static_cast<unsigned>(k.row * 6 + k.column + 1));
    MeshBuilder b(kSlots);
    std::vector<SolidBox> solids;
    if (k.kind == BlockKind::Parking) {
      b.Band(Slot(CityMaterial::CarPark), k.left, k.right, CityModel::kRoadSurface, 8.0f);
    } else {
      CityMaterial top =
          k.kind == BlockKind::Downtown || k.kind == BlockKind::Offices
              ? CityMaterial::Pavement
              : (k.kind == BlockKind::Construction ? CityMaterial::Dirt : CityMaterial::Lawn);
      // The surface is built apart because AppendCollision takes a builder's whole content: done
      // on `b` later, it would bring in walls and roofs too.
      MeshBuilder surface(kSlots);
      surface.Band(Slot(top), k.left, k.right, kBlockHeight,
                   top == CityMaterial::Lawn ? 6.0f : 3.0f, kBlockHeight, Slot(CityMaterial::Kerb));
      surface.AppendCollision(solid);
      b.Append(surface);
    }
    switch (k.kind) {
      case BlockKind::Downtown:
        Downtown(b, solids, solid, k, rnd);
        break;
      case BlockKind::Offices:
        Offices(b, solids, solid, k, rnd);
        break;
      case BlockKind::Residential:
        Houses(b, solids, solid, k, rnd);
        break;
      case BlockKind::Park:
        Park(b, solid, plan, k, rnd);
        break;
      case BlockKind::Green:
        ScatterTrees(b, solid, rnd, k.min + Vector3(3, 0, 3), k.max - Vector3(3, 0, 3), 16, 8, {},
                     6, 12);
        break;
      case BlockKind::Parking:
        // Lots carry no block index here, so a lot belongs to the block whose middle is within 1 m
        // of its own on both axes.
        for (const ParkingLot& lot : plan.lots)
          if (std::fabs(lot.centre.x - (k.min.x + k.max.x) * 0.5f) < 1 &&
              std::fabs(lot.centre.z - (k.min.z + k.max.z) * 0.5f) < 1)
            CarPark(b, solids, solid, lot, rnd);
        break;
      case BlockKind::Construction:
        ConstructionSite(b, solids, plan, k, rnd);
        break;
    }
    EmitPiece(model,
              std::string("Block ") + std::to_string(k.column) + "," + std::to_string(k.row) + " " +
                  BlockKindName(k.kind),
              b, true, std::move(solids));
  }
}

}  // namespace kb::content::detail
