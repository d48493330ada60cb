#include "content/car/car_meshes.h"

#include <cmath>
#include <vector>

#include "content/car/car_body_builder.h"
#include "content/car/player_car.h"
#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

void Torus(MeshBuilder& b, int slot, const Placement& at, float ringR, float tubeR, int ringSeg,
           int tubeSeg) {
  for (int i = 0; i < ringSeg; ++i)
    for (int j = 0; j < tubeSeg; ++j) {
      auto point = [&](int ii, int jj, Vector3* normal) {
        float a = 2 * Mathf::PI * static_cast<float>(ii) / ringSeg;
        float t = 2 * Mathf::PI * static_cast<float>(jj) / tubeSeg;
        Vector3 radial{std::sin(a), 0, std::cos(a)};
        Vector3 n = radial * std::cos(t) + Vector3(0, std::sin(t), 0);
        if (normal) *normal = at.Direction(n);
        return at.Point(radial * ringR + n * tubeR);
      };
      Vector3 p0 = point(i, j, nullptr), p1 = point(i + 1, j, nullptr),
              p2 = point(i + 1, j + 1, nullptr), p3 = point(i, j + 1, nullptr);
      // The quad faces away from the tube's centre line.
      float a = 2 * Mathf::PI * (i + 0.5f) / ringSeg, t = 2 * Mathf::PI * (j + 0.5f) / tubeSeg;
      Vector3 radial{std::sin(a), 0, std::cos(a)};
      Vector3 facing = at.Direction(radial * std::cos(t) + Vector3(0, std::sin(t), 0));
      b.Quad(slot, p0, p1, p2, p3, facing, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeCarShell() {
  MeshBuilder b(kShellSlots);
  CarBodyTargets t;
  t[CarPart::Paint] = {&b, kShellPaint};
  t[CarPart::Trim] = {&b, kShellTrim};
  t[CarPart::Glass] = {&b, kShellGlass};
  t[CarPart::Headlamp] = {&b, kShellHeadlight};
  t[CarPart::Taillamp] = {&b, kShellTaillight};
  BuildCarBody(PlayerSaloonShape(), t, car_parts::kRideHeight);
  return b.Build("CarShell");
}

std::shared_ptr<Mesh> MakeCarMirrors() {
  MeshBuilder b(1);
  CarBodyTargets t;
  t[CarPart::Mirror] = {&b, 0, {0.16f, 0.16f, 0.18f, 1}};
  t[CarPart::MirrorGlass] = {&b, 0, Color::white()};
  BuildCarBody(PlayerSaloonShape(), t, car_parts::kRideHeight);
  return b.Build("CarMirrors");
}

std::shared_ptr<Mesh> MakeCarInterior() {
  MeshBuilder b(1);
  for (int side = -1; side <= 1; side += 2) {
    b.Box(0, Placement({side * 0.38f, 0.62f, -0.15f}), {0.5f, 0.14f, 0.52f});
    b.Box(0, Placement({side * 0.38f, 0.95f, -0.45f}, Quaternion::Euler(-12, 0, 0)),
          {0.5f, 0.62f, 0.12f});
  }
  b.Box(0, Placement({0, 0.62f, -1.05f}), {1.4f, 0.14f, 0.5f});
  b.Box(0, Placement({0, 0.92f, -1.3f}, Quaternion::Euler(-15, 0, 0)), {1.4f, 0.55f, 0.12f});
  // The dashboard, under the windscreen's slope; the lining under the roof.
  b.Box(0, Placement({0, 0.93f, 0.85f}), {1.56f, 0.18f, 0.3f});
  b.Box(0, Placement({0, 1.445f, -0.4f}), {1.24f, 0.02f, 1.1f});
  // A trim floor over the body's top between the back window and the dashboard, so that
  // from the driver's seat the view down is the cabin, not the painted shell.
  b.Box(0, Placement({0, 0.955f, -0.45f}), {1.66f, 0.03f, 2.34f});
  return b.Build("CarInterior");
}

std::shared_ptr<Mesh> MakeWheelMesh() {
  MeshBuilder b(2);
  b.Wheel(0, 1, Placement(), 0.33f, 0.22f, 20);
  return b.Build("Wheel");
}

std::shared_ptr<Mesh> MakeSteeringWheelMesh() {
  MeshBuilder b(1);
  const float r = 0.18f;
  Torus(b, 0, Placement(), r, 0.018f, 20, 6);
  b.Cylinder(0, Placement({0, -0.025f, 0}), 0.045f, 0.05f, 10, true);
  // Spokes to the left, right and down (towards the driver's knees, local -Z).
  b.Box(0, Placement({r * 0.5f, 0, 0}), {r, 0.02f, 0.035f});
  b.Box(0, Placement({-r * 0.5f, 0, 0}), {r, 0.02f, 0.035f});
  b.Box(0, Placement({0, 0, -r * 0.5f}), {0.035f, 0.02f, r});
  return b.Build("SteeringWheel");
}

std::shared_ptr<Mesh> MakeArrowMesh() {
  // Two chevrons one behind the other, tips at +Z: solid bars, the tips raised so that from
  // a camera behind the car they stand up on the screen and read as "^^" down the road.
  MeshBuilder b(1);
  const float arm = 0.85f, bar = 0.24f, height = 0.14f, spread = 40.0f, lean = -35.0f;
  const Quaternion tilt = Quaternion::Euler(lean, 0, 0);
  for (float z : {0.4f, -0.3f}) {
    for (int side = -1; side <= 1; side += 2) {
      const Quaternion q = Quaternion::Euler(0, side * (180.0f - spread), 0);
      // Each arm runs back from the tip, outwards.
      const Vector3 middle = Vector3{0, 0, z} + q * Vector3{0, 0, arm * 0.5f};
      b.Box(0, Placement(tilt * middle, tilt * q), {bar, height, arm});
    }
  }
  return b.Build("Arrow");
}

std::shared_ptr<Mesh> MakeBeamMesh() {
  MeshBuilder b(1);
  const float y = -0.1f, z0 = 2.0f, z1 = 16.0f, w0 = 0.9f, w1 = 3.6f;
  b.Quad(0, {-w0, y, z0}, {-w1, y, z1}, {w1, y, z1}, {w0, y, z0}, Vector3::up(), {0, 0}, {0, 1},
         {1, 1}, {1, 0});
  return b.Build("HeadlightBeam");
}

std::shared_ptr<Mesh> MakeBeaconBaseMesh() {
  MeshBuilder b(1);
  b.Box(0, Placement({0, 0.04f, 0}), {1.1f, 0.08f, 0.26f});
  return b.Build("BeaconBase");
}

std::shared_ptr<Mesh> MakeBeaconLensMesh() {
  MeshBuilder b(1);
  b.Box(0, Placement({0, 0.07f, 0}), {0.46f, 0.14f, 0.22f});
  return b.Build("BeaconLens");
}

}  // namespace kb::content
