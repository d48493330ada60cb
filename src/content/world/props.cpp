/*
 * Assembles street furniture from boxes, cylinders, wheels and balls, with sizes in metres and
 * material slots taken from CityMaterial. The pieces go into a shared builder whose colour
 * persists between calls, so functions that tint their parts set it back to white before they
 * return. Trees and lamps can also add a plain upright box to a collision mesh, when one is passed
 * in.
 */
#include "content/world/props.h"

#include <cmath>

#include "content/world/city_art.h"

namespace kb::content {

namespace {

constexpr int Slot(CityMaterial m) {
  return static_cast<int>(m);
}

// Steps the caller's state, relying on unsigned wrap-around, and returns 0 to 1 from its middle
// bits. The same seed therefore gives the same sequence.
float Rand01(unsigned& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
}

}  // namespace

void AddTree(MeshBuilder& b, CollisionMesh* solid, const Vector3& base, float height,
             unsigned seed) {
  unsigned s = seed * 2654435761u + 17u;
  // The first value is thrown away. The order of the draws below fixes how a seed looks, so an
  // extra draw in between would change the existing trees.
  Rand01(s);
  const float yaw = Rand01(s) * 360.0f;
  const Placement at(base, yaw);
  const bool conifer = Rand01(s) < 0.28f;
  b.SetColor(Color::white());
  // Trunk radius grows with height: an 8 m tree gets 0.20 m.
  const float trunkR = 0.14f + 0.06f * height / 8.0f;
  if (conifer) {
    b.Cylinder(Slot(CityMaterial::TreeBark), at, trunkR, height * 0.3f, 5, false);
    float g = 0.75f + 0.2f * Rand01(s);
    b.SetColor({0.55f * g, 0.8f * g, 0.62f * g, 1});
    // Two overlapping cones make the crown. On a 10 m tree the lower spans 2.2 to 7.2 m and the
    // upper 5 to 10 m, while the trunk ends at 3 m, inside the lower one. The upper is turned by
    // 25 degrees so that their facets do not line up.
    const float r = height * 0.24f;
    b.Cylinder(Slot(CityMaterial::TreeLeaves), Placement(base + Vector3(0, height * 0.22f, 0), yaw),
               r, height * 0.5f, 7, true, 1, 0);
    b.Cylinder(Slot(CityMaterial::TreeLeaves),
               Placement(base + Vector3(0, height * 0.5f, 0), yaw + 25), r * 0.72f, height * 0.5f,
               7, true, 1, 0);
  } else {
    b.Cylinder(Slot(CityMaterial::TreeBark), at, trunkR, height * 0.5f, 5, false);
    float g = 0.8f + 0.35f * Rand01(s);
    float warm = Rand01(s) * 0.18f;
    b.SetColor({(0.95f + warm) * g, 1.0f * g, 0.85f * g, 1});
    // The crown's centre is set so that its top ends just under `height`: with height 10 and r = 3
    // it is at 7.15, and the flattened ball reaches 9.85. The trunk stops at half height, inside
    // the crown.
    const float r = height * (0.28f + 0.06f * Rand01(s));
    b.Ball(Slot(CityMaterial::TreeLeaves), Placement(base + Vector3(0, height - r * 0.95f, 0), yaw),
           r, 4, 7, 0.9f, 0.28f, seed);
  }
  b.SetColor(Color::white());
  // Only the lower trunk is solid, with the same 3 m box for any tree height.
  if (solid) AppendBoxCollision(*solid, Placement(base + Vector3(0, 1.5f, 0)), {0.5f, 3.0f, 0.5f});
}

void AddStreetLamp(MeshBuilder& b, MeshBuilder& glow, CollisionMesh* solid, const Vector3& base,
                   const Vector3& road) {
  const float height = 6.5f, reach = 1.6f;
  // Turns local +Z towards the road, so the long z sides of the arm and head point out over it.
  const float yaw = std::atan2(road.x, road.z) * Mathf::Rad2Deg;
  b.Cylinder(Slot(CityMaterial::Pole), Placement(base, yaw), 0.09f, height, 6, true);
  b.Cylinder(Slot(CityMaterial::Pole), Placement(base, yaw), 0.16f, 0.6f, 6, false, 1, 0.11f);
  // Boxes are centred on their placement, so half the reach makes the arm run from the pole to the
  // head.
  const Placement arm(base + Vector3(0, height - 0.1f, 0) + road * (reach * 0.5f), yaw);
  b.Box(Slot(CityMaterial::Pole), arm, {0.08f, 0.08f, reach});
  // The housing is made without a bottom face, as the lens sits just below it.
  const Placement head(base + Vector3(0, height - 0.2f, 0) + road * reach, yaw);
  b.Box2(Slot(CityMaterial::Pole), Slot(CityMaterial::Pole), head, {0.34f, 0.14f, 0.7f}, {1, 1},
         {1, 1}, MeshBuilder::kSides | MeshBuilder::kTop);
  // The lens faces down.
  b.Box(Slot(CityMaterial::LampHead), Placement(head.position + Vector3(0, -0.08f, 0), yaw),
        {0.28f, 0.02f, 0.6f}, {1, 1}, MeshBuilder::kBottom);
  // The pool is a 10 m square centred 2.8 m out from the pole. It keeps to the world axes whatever
  // the yaw, and lies at world height 0.05.
  const Vector3 pool = base + road * (reach + 1.2f);
  const float r = 5.0f;
  glow.Quad(0, {pool.x - r, 0.05f, pool.z - r}, {pool.x - r, 0.05f, pool.z + r},
            {pool.x + r, 0.05f, pool.z + r}, {pool.x + r, 0.05f, pool.z - r}, Vector3::up(), {0, 0},
            {0, 1}, {1, 1}, {1, 0});
  if (solid)
    AppendBoxCollision(*solid, Placement(base + Vector3(0, height * 0.5f, 0)),
                       {0.24f, height, 0.24f});
}

// Must be kept in step with AddParkedCar: width and length are those of the body, and 1.45 is the
// top of the roof panel (1.42 + 0.03).
Vector3 ParkedCarSize() {
  return {1.8f, 1.45f, 4.3f};
}

void AddParkedCar(MeshBuilder& b, const Vector3& centre, float headingDeg, const Color& paint) {
  const Placement at(centre, headingDeg);
  // Moves a part by an offset in the car's own axes and keeps the car's heading.
  auto local = [&](const Vector3& p) { return Placement(at.Point(p), at.rotation); };
  b.SetColor(paint);
  b.Box(Slot(CityMaterial::ParkedCarPaint), local({0, 0.6f, 0}), {1.8f, 0.62f, 4.3f}, {1, 1},
        MeshBuilder::kNoBottom);
  b.Box(Slot(CityMaterial::ParkedCarPaint), local({0, 1.42f, -0.25f}), {1.52f, 0.06f, 2.0f}, {1, 1},
        MeshBuilder::kTop);
  b.SetColor(Color::white());
  b.Box(Slot(CityMaterial::ParkedCarGlass), local({0, 1.16f, -0.25f}), {1.56f, 0.46f, 2.1f}, {1, 1},
        MeshBuilder::kSides);
  // Wheel centres sit one radius above the ground, so the tyres touch it. Their outer faces, at
  // 0.78 + 0.12 = 0.90, are flush with the body sides.
  for (int side = -1; side <= 1; side += 2)
    for (float z : {1.35f, -1.35f})
      b.Wheel(Slot(CityMaterial::Tyre), Slot(CityMaterial::Tyre), local({side * 0.78f, 0.32f, z}),
              0.32f, 0.24f, 10);
}

// Borrows the car paint slot and gets its orange from the vertex colour. The foot is 0.04 high and
// centred at 0.02, so it rests on the ground.
void AddCone(MeshBuilder& b, const Vector3& base) {
  b.SetColor({1.0f, 0.45f, 0.1f, 1});
  b.Cylinder(Slot(CityMaterial::ParkedCarPaint), Placement(base), 0.18f, 0.7f, 8, false, 1, 0.03f);
  b.SetColor(Color::white());
  b.Box(Slot(CityMaterial::Tyre), Placement(base + Vector3(0, 0.02f, 0)), {0.45f, 0.04f, 0.45f});
}

}  // namespace kb::content
