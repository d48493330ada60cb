/*
 * Builds the test track under one "Track" root, which is made first because the helpers hang their
 * objects on its transform. Ground, wall and ramp each pair a generated mesh with a box collider
 * and have no Rigidbody, so they stay put; the cones have one and can be knocked about. All 21
 * cones share one mesh and one pair of materials. Positions are worked out in world space, with
 * the root left where it is created.
 */
#include "content/kit/test_track.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/world/mesh_builder.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace kb::content {

namespace {

std::shared_ptr<Material> Surface(const char* name, Color c, float gloss = 0) {
  auto m = std::make_shared<Material>("Standard", name);
  m->setColor(c);
  // A gloss of 0 leaves the shader's default in place; it does not write a zero.
  if (gloss > 0) m->SetFloat("_Glossiness", gloss);
  return m;
}

// The materials are matched to the mesh's slots by position, so their order must follow the slot
// numbers used while building.
void Draw(GameObject& go, std::shared_ptr<Mesh> mesh,
          std::vector<std::shared_ptr<Material>> materials) {
  go.AddComponent<MeshFilter>(std::move(mesh));
  go.AddComponent<MeshRenderer>().setSharedMaterials(std::move(materials));
}

// A flat quad at height y over [x0, x1] x [z0, z1], facing up.
void Flat(MeshBuilder& b, int slot, float x0, float x1, float z0, float z1, float y) {
  // The corners run clockwise seen from above, in step with the up normal. Passing x0 > x1 or z0 >
  // z1 would reverse that winding.
  b.Quad(slot, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, Vector3::up(), {0, 0}, {0, 1},
         {1, 1}, {1, 0});
}

// kSlots is the slot count, so a new surface goes before it and needs a material at the same place
// in BuildGround's list.
enum Slot { kGrass, kAsphalt, kPaint, kSlots };

void BuildGround(Engine& e, Transform& parent) {
  GameObject& ground = e.CreateObject("Ground", &parent);
  MeshBuilder b(kSlots);
  // The grass lies 2 cm below the asphalt so that the two do not flicker where they overlap. The
  // asphalt reaches x = 72 to hold the skid pad's cones, and z = 146 to pass behind the wall.
  Flat(b, kGrass, -200, 200, -200, 300, -0.02f);
  Flat(b, kAsphalt, -22, 72, -25, 146, 0);
  // Lane lines down the straight and the skid pad's ring, just above the asphalt.
  for (float x : {-12.0f, 4.0f, 12.0f})
    for (float z = -10; z < 130; z += 8) Flat(b, kPaint, x - 0.08f, x + 0.08f, z, z + 4, 0.004f);
  const int n = 64;
  for (int k = 0; k < n; ++k) {
    // Angles start at +Z and turn towards +X. Each quad ends at the angle where the next begins,
    // so the band closes without gaps: 64 pieces about 1.57 m long, between radii 15.85 and 16.15.
    const float a0 = 6.2831853f * k / n, a1 = 6.2831853f * (k + 1) / n;
    auto at = [&](float a, float r) {
      return Vector3{track::kSkidPad.x + r * std::sin(a), 0.004f,
                     track::kSkidPad.z + r * std::cos(a)};
    };
    const float r0 = track::kSkidPadRadius - 0.15f, r1 = track::kSkidPadRadius + 0.15f;
    b.Quad(kPaint, at(a0, r0), at(a0, r1), at(a1, r1), at(a1, r0), Vector3::up(), {0, 0}, {0, 1},
           {1, 1}, {1, 0});
  }
  Draw(ground, b.Build("TrackGround"),
       {Surface("TrackGrass", {0.28f, 0.5f, 0.2f}), Surface("TrackAsphalt", {0.3f, 0.3f, 0.32f}),
        Surface("TrackPaint", {0.92f, 0.92f, 0.88f})});
  auto& solid = ground.AddComponent<BoxCollider>();
  // One slab carries both surfaces. Its centre at y = -0.5 with height 1 puts the top at y = 0,
  // level with the asphalt, and its 400 x 500 extent matches the grass.
  solid.setSize({400, 1, 500});
  solid.setCenter({0, -0.5f, 50});
}

void BuildWall(Engine& e, Transform& parent) {
  GameObject& wall = e.CreateObject("Wall", &parent);
  wall.transform().setPosition(track::kWallCentre);
  // Slot 0 is the concrete and slot 1 the stripes. The stripes exist in the mesh alone; the
  // collider is the plain wall box.
  MeshBuilder b(2);
  b.Box(0, Placement({0, 0, 0}), track::kWallSize);
  // Warning stripes on the face the car drives at.
  for (float x = -track::kWallSize.x / 2 + 1; x < track::kWallSize.x / 2; x += 4)
    b.Box(1, Placement({x, 0, -track::kWallSize.z / 2 - 0.01f}), {1.6f, 0.5f, 0.02f});
  Draw(
      wall, b.Build("TrackWall"),
      {Surface("TrackConcrete", {0.62f, 0.6f, 0.56f}), Surface("TrackStripe", {0.9f, 0.7f, 0.1f})});
  wall.AddComponent<BoxCollider>().setSize(track::kWallSize);
}

// A board tilted up from the asphalt: 12 degrees, 9 m long, its top surface meeting the
// ground at its low end.
void BuildRamp(Engine& e, Transform& parent) {
  const float angle = 12, length = 9, thick = 0.5f, width = 5;
  const float rad = angle * 3.14159265f / 180;
  GameObject& ramp = e.CreateObject("Ramp", &parent);
  // Centre of the board such that the top face's low edge is at (x, 0, z0).
  const float z0 = 60;
  // From the low edge, go half the length up the slope, then half the thickness down through the
  // board. That gives y = 0.936 - 0.245 = 0.69 and z = 60 + 4.40 + 0.05 = 64.45. The top face's
  // far edge ends 9 * sin 12 = 1.87 m up.
  const Vector3 centre{-10, (length / 2) * std::sin(rad) - (thick / 2) * std::cos(rad),
                       z0 + (length / 2) * std::cos(rad) + (thick / 2) * std::sin(rad)};
  // The negative pitch lifts the +Z end, so a car heading down the straight meets the low edge
  // first.
  ramp.transform().SetPositionAndRotation(centre, Quaternion::Euler(-angle, 0, 0));
  MeshBuilder b(1);
  b.Box(0, Placement({0, 0, 0}), {width, thick, length});
  Draw(ramp, b.Build("TrackRamp"), {Surface("TrackRampWood", {0.55f, 0.38f, 0.2f})});
  ramp.AddComponent<BoxCollider>().setSize({width, thick, length});
}

std::shared_ptr<Mesh> ConeMesh() {
  MeshBuilder b(2);
  // The base slab fills y = 0 to 0.04 and the cone stands on it up to 0.54, so the mesh's origin
  // is at ground level.
  b.Box(1, Placement({0, 0.02f, 0}), {0.4f, 0.04f, 0.4f});
  b.Cylinder(0, Placement({0, 0.04f, 0}), 0.15f, 0.5f, 12, true, 1, 0.03f);
  return b.Build("TrackCone");
}

// `at` is a world position whatever the parent, so callers must add the parent's own offset
// themselves.
void PlaceCone(Engine& e, Transform& parent, const Vector3& at, const std::shared_ptr<Mesh>& mesh,
               const std::vector<std::shared_ptr<Material>>& mats) {
  GameObject& cone = e.CreateObject("Cone", &parent);
  cone.transform().setPosition(at);
  Draw(cone, mesh, mats);
  auto& body = cone.AddComponent<Rigidbody>();
  body.setMass(4);
  auto& box = cone.AddComponent<BoxCollider>();
  // As tall as the mesh, 0.54, with the centre at half that so the box rests on the ground. It is
  // slightly narrower than the 0.4 base.
  box.setSize({0.36f, 0.54f, 0.36f});
  box.setCenter({0, 0.27f, 0});
}

}  // namespace

GameObject& BuildTestTrack(Engine& e) {
  GameObject& root = e.CreateObject("Track");
  Transform& t = root.transform();
  BuildGround(e, t);
  BuildWall(e, t);
  BuildRamp(e, t);
  auto mesh = ConeMesh();
  std::vector<std::shared_ptr<Material>> mats{Surface("TrackConeOrange", {1, 0.38f, 0.05f}),
                                              Surface("TrackConeBase", {0.1f, 0.1f, 0.1f})};
  GameObject& slalom = e.CreateObject("Slalom", &t);
  // Nine cones from z = 20 to z = 100, midway between the lane lines at x = 4 and x = 12.
  for (int k = 0; k < 9; ++k) PlaceCone(e, slalom.transform(), {8, 0, 20.0f + 10 * k}, mesh, mats);
  GameObject& pad = e.CreateObject("SkidPad", &t);
  pad.transform().setPosition(track::kSkidPad);
  for (int k = 0; k < 12; ++k) {
    const float a = 6.2831853f * k / 12;
    // The 1.15 scales the offset alone, not the pad's centre: 16 * 1.15 = 18.4 m, which is 2.4 m
    // outside the painted ring. For k = 3 the cone stands at about (66.4, 0, 50).
    PlaceCone(e, pad.transform(),
              track::kSkidPad + Vector3{track::kSkidPadRadius * std::sin(a), 0,
                                        track::kSkidPadRadius * std::cos(a)} *
                                    1.15f,
              mesh, mats);
  }
  return root;
}

}  // namespace kb::content
