#include "content/car/car_meshes.h"

#include <cmath>
#include <functional>
#include <vector>

#include "content/world/mesh_builder.h"

namespace kb::content {

namespace {

struct Station {
  float z;
  std::vector<Vector2> section;  // x, y round the section
};

// Joins cross-sections along z with quads. `slotOf(station, edge)` picks each quad's
// sub-mesh (-1 leaves it out); `closed` joins the section's last point to its first.
void Loft(MeshBuilder& b, const std::vector<Station>& st, bool closed,
          const std::function<int(size_t, size_t)>& slotOf) {
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    const auto& s0 = st[i].section;
    const auto& s1 = st[i + 1].section;
    const size_t n = s0.size();
    Vector3 centre;
    for (size_t k = 0; k < n; ++k)
      centre += Vector3(s0[k].x + s1[k].x, s0[k].y + s1[k].y, st[i].z + st[i + 1].z) * 0.5f;
    centre = centre / static_cast<float>(n);
    for (size_t k = 0; k < (closed ? n : n - 1); ++k) {
      int slot = slotOf(i, k);
      if (slot < 0) continue;
      size_t k1 = (k + 1) % n;
      Vector3 a{s0[k].x, s0[k].y, st[i].z}, bb{s1[k].x, s1[k].y, st[i + 1].z},
          c{s1[k1].x, s1[k1].y, st[i + 1].z}, d{s0[k1].x, s0[k1].y, st[i].z};
      Vector3 nrm = Vector3::Cross(bb - a, d - a);
      if (nrm.sqrMagnitude() < 1e-10f) nrm = Vector3::Cross(c - d, a - d);
      nrm = nrm.normalized();
      Vector3 mid = (a + bb + c + d) * 0.25f;
      if (Vector3::Dot(nrm, mid - centre) < 0) nrm = -nrm;
      b.Quad(slot, a, bb, c, d, nrm, {a.x, a.y}, {bb.x, bb.y}, {c.x, c.y}, {d.x, d.y});
    }
  }
}

// A fan over a closed section (an end of the body).
void Cap(MeshBuilder& b, int slot, const Station& s, float facing) {
  Vector3 centre;
  for (const Vector2& p : s.section) centre += Vector3(p.x, p.y, s.z);
  centre = centre / static_cast<float>(s.section.size());
  const Vector3 n{0, 0, facing};
  for (size_t k = 0; k < s.section.size(); ++k) {
    const Vector2 &p = s.section[k], &q = s.section[(k + 1) % s.section.size()];
    b.Triangle(slot, centre, {p.x, p.y, s.z}, {q.x, q.y, s.z}, n, {0.5f, 0.5f}, {p.x, p.y},
               {q.x, q.y});
  }
}

// The body's section: a box with rounded top corners and a chamfered bottom.
std::vector<Vector2> BodySection(float w, float bottom, float top) {
  return {{-w, bottom + 0.06f}, {-w, top - 0.12f},   {-w + 0.07f, top - 0.03f},
          {-w + 0.2f, top},     {w - 0.2f, top},     {w - 0.07f, top - 0.03f},
          {w, top - 0.12f},     {w, bottom + 0.06f}, {w - 0.06f, bottom},
          {-w + 0.06f, bottom}};
}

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
  // Rear to front: half width, bottom and top of the body; the bottom lifts over the wheels.
  const struct {
    float z, w, bottom, top;
  } body[] = {
      {-2.17f, 0.80f, 0.32f, 0.80f}, {-2.06f, 0.88f, 0.25f, 0.90f}, {-1.78f, 0.90f, 0.24f, 0.93f},
      {-1.73f, 0.90f, 0.56f, 0.93f}, {-0.87f, 0.90f, 0.56f, 0.94f}, {-0.82f, 0.90f, 0.24f, 0.94f},
      {0.82f, 0.90f, 0.24f, 0.94f},  {0.87f, 0.90f, 0.56f, 0.93f},  {1.73f, 0.90f, 0.56f, 0.89f},
      {1.78f, 0.90f, 0.26f, 0.87f},  {2.06f, 0.86f, 0.28f, 0.78f},  {2.18f, 0.78f, 0.34f, 0.70f},
  };
  std::vector<Station> shell;
  for (const auto& s : body) shell.push_back({s.z, BodySection(s.w, s.bottom, s.top)});
  Loft(b, shell, true, [](size_t, size_t edge) {
    // The two bottom edges are the underside: dark.
    return edge >= 8 ? kShellTrim : kShellPaint;
  });
  Cap(b, kShellPaint, shell.front(), -1);
  Cap(b, kShellPaint, shell.back(), 1);

  // The glasshouse: rear window, roof, windscreen; glass all round but the roof.
  const struct {
    float z, wb, top, wt;
  } cabin[] = {{-1.62f, 0.84f, 0.95f, 0.72f},
               {-1.02f, 0.84f, 1.40f, 0.66f},
               {0.28f, 0.86f, 1.42f, 0.66f},
               {1.18f, 0.87f, 0.95f, 0.74f}};
  std::vector<Station> house;
  for (const auto& s : cabin)
    house.push_back({s.z, {{-s.wb, 0.92f}, {-s.wt, s.top}, {s.wt, s.top}, {s.wb, 0.92f}}});
  Loft(b, house, false, [](size_t station, size_t edge) {
    if (edge == 1 && station == 1) return static_cast<int>(kShellPaint);  // the roof
    return static_cast<int>(kShellGlass);
  });
  // Pillars between the windows, in paint, lying on the side glass: at z = -0.38 the glass
  // runs from x = 0.85 at the sill (y = 0.92) in to 0.66 under the roof (y = 1.41).
  const float sill = 0.92f, roof = 1.41f, outer = 0.85f, inner = 0.66f;
  const float lean = std::atan2(outer - inner, roof - sill) * Mathf::Rad2Deg;
  const float pillarLength = std::hypot(outer - inner, roof - sill);
  for (int side = -1; side <= 1; side += 2) {
    const Vector3 mid{side * ((outer + inner) * 0.5f + 0.015f), (sill + roof) * 0.5f, -0.38f};
    b.Box(kShellPaint, Placement(mid, Quaternion::Euler(0, 0, side * lean)),
          {0.05f, pillarLength - 0.02f, 0.12f});
  }
  // Lights, grille, bumpers and mirrors.
  for (int side = -1; side <= 1; side += 2) {
    b.Box(kShellHeadlight, Placement({side * 0.56f, 0.62f, 2.15f}), {0.34f, 0.12f, 0.08f});
    b.Box(kShellTaillight, Placement({side * 0.6f, 0.7f, -2.17f}), {0.34f, 0.12f, 0.1f});
    b.Box(kShellTrim, Placement({side * 0.95f, 0.98f, 0.86f}), {0.14f, 0.1f, 0.16f});
  }
  b.Box(kShellTrim, Placement({0, 0.5f, 2.2f}), {0.8f, 0.14f, 0.04f});
  b.Box(kShellTrim, Placement({0, 0.38f, 2.16f}), {1.62f, 0.14f, 0.14f});
  b.Box(kShellTrim, Placement({0, 0.4f, -2.16f}), {1.62f, 0.14f, 0.12f});
  return b.Build("CarShell");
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
  b.Box(0, Placement({0, 0.93f, 0.92f}), {1.56f, 0.18f, 0.4f});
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
