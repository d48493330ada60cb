#include "content/car/car_body_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kb::content {

namespace {

using Ring = std::vector<Vector3>;

constexpr CarPart kNone = CarPart::Count;

/// Writes shapes into the part's target, lowered by the ride height.
class Emitter {
 public:
  Emitter(CarBodyTargets& t, float dy) : t_(t), dy_(dy) {}

  void Quad(CarPart p, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& n) {
    MeshBuilder* m = Use(p);
    if (!m) return;
    a.y -= dy_;
    b.y -= dy_;
    c.y -= dy_;
    d.y -= dy_;
    m->Quad(t_[p].slot, a, b, c, d, n, {a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y});
  }
  void Triangle(CarPart p, Vector3 a, Vector3 b, Vector3 c, const Vector3& n) {
    MeshBuilder* m = Use(p);
    if (!m) return;
    a.y -= dy_;
    b.y -= dy_;
    c.y -= dy_;
    m->Triangle(t_[p].slot, a, b, c, n, {a.x, a.y}, {b.x, b.y}, {c.x, c.y});
  }
  void Box(CarPart p, const Vector3& at, const Vector3& size, float yaw = 0) {
    MeshBuilder* m = Use(p);
    if (!m) return;
    m->Box(t_[p].slot, Placement({at.x, at.y - dy_, at.z}, yaw), size);
  }

 private:
  MeshBuilder* Use(CarPart p) {
    CarBodyTargets::Target& t = t_[p];
    if (t.mesh) t.mesh->SetColor(t.color);
    return t.mesh;
  }
  CarBodyTargets& t_;
  float dy_;
};

Vector3 Centre(const Ring& r) {
  Vector3 c;
  for (const Vector3& p : r) c += p;
  return r.empty() ? c : c / static_cast<float>(r.size());
}

// Joins rings of the same size with quads facing away from the middle of each pair.
// `partOf(ring, edge)` picks a quad's part (kNone leaves it out); `closed` joins each
// ring's last point to its first.
void Skin(Emitter& e, const std::vector<Ring>& rings, bool closed,
          const std::function<CarPart(size_t, size_t)>& partOf) {
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    const Ring &r0 = rings[i], &r1 = rings[i + 1];
    const size_t n = r0.size();
    const Vector3 centre = (Centre(r0) + Centre(r1)) * 0.5f;
    for (size_t k = 0; k < (closed ? n : n - 1); ++k) {
      const CarPart part = partOf(i, k);
      if (part == kNone) continue;
      const size_t k1 = (k + 1) % n;
      const Vector3 &a = r0[k], &b = r1[k], &c = r1[k1], &d = r0[k1];
      Vector3 nrm = Vector3::Cross(b - a, d - a);
      if (nrm.sqrMagnitude() < 1e-10f) nrm = Vector3::Cross(c - d, a - d);
      if (nrm.sqrMagnitude() < 1e-10f) nrm = Vector3::Cross(b - a, c - a);
      if (nrm.sqrMagnitude() < 1e-12f) continue;  // collapsed to a line
      nrm = nrm.normalized();
      if (Vector3::Dot(nrm, (a + b + c + d) * 0.25f - centre) < 0) nrm = -nrm;
      e.Quad(part, a, b, c, d, nrm);
    }
  }
}

// Closes a ring with a fan from its middle, facing `facing`.
void Cap(Emitter& e, CarPart part, const Ring& r, const Vector3& facing) {
  const Vector3 c = Centre(r);
  for (size_t k = 0; k < r.size(); ++k) e.Triangle(part, c, r[k], r[(k + 1) % r.size()], facing);
}

float Underside(const CarShape& s, float z) {
  float b = CarShape::At(s.bottom, z);
  for (float axle : {s.frontAxle, s.rearAxle}) {
    const float dz = z - axle;
    if (std::fabs(dz) < s.archRadius * 0.999f)
      b = std::max(b, s.wheelY + std::sqrt(s.archRadius * s.archRadius - dz * dz));
  }
  return b;
}

// The body's stations: every point of its profiles and a run round each wheel arch.
std::vector<float> BodyStations(const CarShape& s) {
  std::vector<float> zs{s.front, s.rear};
  for (const auto* profile : {&s.halfWidth, &s.deck, &s.bottom})
    for (const CarShape::Point& p : *profile) zs.push_back(p.z);
  const int steps = s.fine ? 8 : 5;
  for (float axle : {s.frontAxle, s.rearAxle})
    for (int i = 0; i <= steps; ++i)
      zs.push_back(axle + s.archRadius * std::cos(Mathf::PI * static_cast<float>(i) / steps));
  std::sort(zs.begin(), zs.end());
  std::vector<float> out;
  for (float z : zs) {
    if (z < s.rear || z > s.front) continue;
    if (!out.empty() && z - out.back() < 0.015f) continue;
    out.push_back(z);
  }
  if (!out.empty() && out.back() < s.front) out.back() = s.front;
  return out;
}

// One section of the body: rounded shoulders, a sill and a chamfered underside. With
// `fine`, the sill is a dark band and the shoulder rounds in two steps.
Ring BodySection(float z, float w, float bottom, float top, bool fine) {
  const float h = std::max(top - bottom, 0.02f);
  const float c = std::min(0.05f, h * 0.15f), r = std::min(0.1f, h * 0.3f);
  std::vector<Vector2> half;  // the left half, from the underside up to the top
  half.push_back({-w + c, bottom});
  if (fine) {
    const float sill = std::min(0.08f, h * 0.2f);
    half.push_back({-w + 0.015f, bottom + c});
    half.push_back({-w, bottom + c + sill});
    half.push_back({-w, top - r});
    half.push_back({-w + 0.3f * r, top - 0.3f * r});
  } else {
    half.push_back({-w, bottom + c});
    half.push_back({-w, top - r});
  }
  half.push_back({-w + r, top});
  Ring ring;
  for (const Vector2& p : half) ring.push_back({p.x, p.y, z});
  for (auto it = half.rbegin(); it != half.rend(); ++it) ring.push_back({-it->x, it->y, z});
  return ring;
}

// Which part each edge of a body section is: the underside and sills dark, the rest paint.
CarPart BodyEdge(size_t edge, size_t count, bool fine) {
  const size_t dark = fine ? 2 : 1;  // edges from the underside up that are trim
  if (edge < dark) return CarPart::Trim;
  if (edge >= count - dark - 1) return CarPart::Trim;  // right side's, then the underside
  return CarPart::Paint;
}

void Shell(Emitter& e, const CarShape& s) {
  std::vector<Ring> rings;
  for (float z : BodyStations(s))
    rings.push_back(BodySection(z, CarShape::At(s.halfWidth, z), Underside(s, z),
                                CarShape::At(s.deck, z), s.fine));
  if (rings.size() < 2) return;
  const size_t n = rings.front().size();
  Skin(e, rings, true, [&](size_t, size_t edge) { return BodyEdge(edge, n, s.fine); });
  Cap(e, CarPart::Paint, rings.front(), {0, 0, -1});
  Cap(e, CarPart::Paint, rings.back(), {0, 0, 1});
}

void Glasshouse(Emitter& e, const CarShape& s) {
  if (s.cabin.size() < 2) return;
  float highest = s.belt + 0.01f;
  for (const CarShape::Cabin& c : s.cabin) highest = std::max(highest, c.top);
  const float wb = s.cabinHalfWidth, bevel = 0.08f, drop = 0.06f;
  std::vector<Ring> rings;
  for (const CarShape::Cabin& c : s.cabin) {
    const float up = std::clamp((c.top - s.belt) / (highest - s.belt), 0.0f, 1.0f);
    const float wt = wb - s.roofInset * up, dr = drop * up;
    const float top = std::max(c.top, s.belt);
    rings.push_back({{-wb, s.belt, c.z},
                     {-wt, top - dr, c.z},
                     {-wt + bevel, top, c.z},
                     {wt - bevel, top, c.z},
                     {wt, top - dr, c.z},
                     {wb, s.belt, c.z}});
  }
  Skin(e, rings, false, [&](size_t seg, size_t edge) {
    const CarShape::Cabin& c = s.cabin[seg];
    if (edge == 0 || edge == 4) return c.sideGlass ? CarPart::Glass : CarPart::Paint;
    if (edge == 2) return c.topGlass ? CarPart::Glass : CarPart::Paint;
    return CarPart::Paint;  // the roof's edges: pillars beside the windscreen and rear window
  });
  // A glasshouse that ends at full height (a van's back) is closed there.
  if (s.cabin.front().top > s.belt + 0.05f) Cap(e, CarPart::Paint, rings.front(), {0, 0, -1});
  if (s.cabin.back().top > s.belt + 0.05f) Cap(e, CarPart::Paint, rings.back(), {0, 0, 1});
}

// A bumper wrapping one end of the car round its corners (`end` +1 the nose, -1 the tail).
void Bumper(Emitter& e, const CarShape& s, float end) {
  const float zEnd = end > 0 ? s.front : s.rear;
  const float w = CarShape::At(s.halfWidth, zEnd - end * 0.35f) + 0.02f;
  const float y0 = CarShape::At(s.bottom, zEnd - end * 0.1f) - 0.03f, y1 = y0 + 0.2f;
  // Along the end in plan, from the left side round to the right; the wrap stops short of
  // the wheel arch.
  const float axle = end > 0 ? s.frontAxle : s.rearAxle;
  const float wrap = std::clamp(std::fabs(zEnd - axle) - s.archRadius - 0.04f, 0.15f, 0.42f);
  std::vector<Vector2> path{{-w, -wrap},        {-w + 0.05f, -0.14f}, {-w + 0.22f, 0.03f},
                            {w - 0.22f, 0.03f}, {w - 0.05f, -0.14f},  {w, -wrap}};
  if (!s.fine) path = {{-w, -wrap}, {-w + 0.14f, 0.0f}, {w - 0.14f, 0.0f}, {w, -wrap}};
  // The bar's section: (outwards, up), its back inside the body.
  std::vector<Vector2> section{{-0.1f, y0},         {0.02f, y0}, {0.05f, y0 + 0.05f},
                               {0.05f, y1 - 0.04f}, {0.01f, y1}, {-0.1f, y1}};
  if (!s.fine) section = {{-0.1f, y0}, {0.05f, y0 + 0.03f}, {0.05f, y1 - 0.03f}, {-0.1f, y1}};
  std::vector<Ring> rings;
  Vector3 first, last;  // the way along the bar at its two ends
  for (size_t i = 0; i < path.size(); ++i) {
    const Vector2 prev = path[i == 0 ? 0 : i - 1], next = path[std::min(i + 1, path.size() - 1)];
    Vector3 along{next.x - prev.x, 0, (next.y - prev.y) * end};
    along = along.normalized();
    if (i == 0) first = along;
    last = along;
    Vector3 out{along.z, 0, -along.x};
    const Vector3 at{path[i].x, 0, zEnd + path[i].y * end};
    if (Vector3::Dot(out, Vector3{at.x, 0, at.z - zEnd + end * 1.0f}) < 0) out = -out;
    Ring ring;
    for (const Vector2& p : section) ring.push_back(at + out * p.x + Vector3{0, p.y, 0});
    rings.push_back(ring);
  }
  Skin(e, rings, true, [](size_t, size_t) { return CarPart::Trim; });
  // Its ends against the body's sides, closed on the finer cars.
  if (!s.fine) return;
  Cap(e, CarPart::Trim, rings.front(), -first);
  Cap(e, CarPart::Trim, rings.back(), last);
}

void Lamps(Emitter& e, const CarShape& s) {
  const float wf = CarShape::At(s.halfWidth, s.front - 0.06f);
  const float wr = CarShape::At(s.halfWidth, s.rear + 0.06f);
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side);
    // Each a centimetre proud of the nose or the tail.
    e.Box(CarPart::Headlamp, {x * (wf - 0.24f), s.headlampY, s.front - 0.04f}, {0.32f, 0.1f, 0.1f});
    e.Box(CarPart::Taillamp, {x * (wr - 0.24f), s.taillampY, s.rear + 0.04f}, {0.34f, 0.1f, 0.1f});
    // A dark surround, so that the red lamps read on a red car.
    e.Box(CarPart::Trim, {x * (wr - 0.24f), s.taillampY, s.rear + 0.045f}, {0.39f, 0.14f, 0.1f});
  }
  // The grille between the headlamps.
  e.Box(CarPart::Trim, {0, s.headlampY - 0.02f, s.front - 0.02f},
        {std::max(0.2f, 2 * (wf - 0.43f)), 0.1f, 0.06f});
}

void Details(Emitter& e, const CarShape& s) {
  const float mirrorZ = s.cabin.empty() ? s.front * 0.4f : s.cabin.back().z - 0.14f;
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side);
    // Mirrors: a housing on a stalk at the foot of the windscreen's pillar.
    const float w = CarShape::At(s.halfWidth, mirrorZ);
    if (s.fine)
      e.Box(CarPart::Mirror, {x * (w + 0.04f), s.belt + 0.04f, mirrorZ}, {0.1f, 0.03f, 0.05f});
    e.Box(CarPart::Mirror, {x * (w + 0.13f), s.belt + 0.07f, mirrorZ}, {0.16f, 0.1f, 0.08f});
    const float gx = x * (w + 0.13f), gz = mirrorZ - 0.041f;
    e.Quad(CarPart::MirrorGlass, {gx - 0.07f, s.belt + 0.03f, gz}, {gx - 0.07f, s.belt + 0.11f, gz},
           {gx + 0.07f, s.belt + 0.11f, gz}, {gx + 0.07f, s.belt + 0.03f, gz}, {0, 0, -1});
    // Door shut lines a little proud of the side, and a handle behind each but the first
    // (the finer cars only, as the mirrors' stalks).
    for (size_t i = 0; i < s.doorLines.size(); ++i) {
      const float z = s.doorLines[i];
      const float wz = CarShape::At(s.halfWidth, z) + 0.004f;
      const float y0 = Underside(s, z) + 0.06f, y1 = s.belt - 0.03f;
      e.Quad(CarPart::Trim, {x * wz, y0, z - 0.006f}, {x * wz, y1, z - 0.006f},
             {x * wz, y1, z + 0.006f}, {x * wz, y0, z + 0.006f}, {x, 0, 0});
      if (i > 0 && s.fine)
        e.Box(CarPart::Trim, {x * (wz + 0.006f), s.belt - 0.1f, z + 0.22f}, {0.02f, 0.03f, 0.14f});
    }
  }
}

}  // namespace

void BuildCarBody(const CarShape& shape, CarBodyTargets& targets, float rideHeight) {
  Emitter e(targets, rideHeight);
  Shell(e, shape);
  Glasshouse(e, shape);
  Bumper(e, shape, 1);
  Bumper(e, shape, -1);
  Lamps(e, shape);
  Details(e, shape);
}

}  // namespace kb::content
