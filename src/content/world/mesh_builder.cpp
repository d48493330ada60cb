/*
 * Turns simple shapes into triangle geometry held in arrays that grow together. The shape methods
 * compute corners in local space, place them through a Placement, store them with Vertex, and add
 * index triples to the list of the chosen slot, picking the winding from an outward direction.
 * Paths and outlines are handled in the XZ plane, with helpers that offset, measure and trim them.
 * Once shapes are gathered, the builder can be copied into a render mesh or added to a collision
 * mesh, and neither step changes it. The current colour and side texture shift are state that
 * affects only shapes added later.
 */
#include "content/world/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace kb::content {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

// Drops the height, so that lengths and directions are measured in plan and a sloping path counts
// by its ground distance.
Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

// A small repeatable hash for jittered shapes.
float Hash01(unsigned x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Only the low 24 bits are kept because a float holds integers of that size exactly; the result
  // runs from 0 to 1, both ends included.
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

// At least one slot is made, so slot 0 exists even when zero or a negative count is asked for.
// Shape methods use the slot as a plain index, so callers must stay below slotCount().
MeshBuilder::MeshBuilder(int slots) : tris_(std::max(1, slots)) {}

int MeshBuilder::triangleCount() const {
  size_t n = 0;
  for (auto& t : tris_) n += t.size();
  return static_cast<int>(n / 3);
}

// The one place where single vertices are added. It pushes to all four arrays, because an index
// must mean the same vertex in each of them, and returns the index of the new entry.
int MeshBuilder::Vertex(const Vector3& p, const Vector3& n, Vector2 uv) {
  positions_.push_back(p);
  normals_.push_back(n);
  uvs_.push_back(uv);
  colors_.push_back(color_);
  return static_cast<int>(positions_.size()) - 1;
}

// The sign of the cross product against `facing` tells whether i, j, k already winds the right
// way; if not, the last two are swapped. With a = (0,0,0), b = (0,0,1), c = (1,0,0) the cross
// product is (0,1,0), so facing up keeps the order and facing down gives i, k, j. Only the sign
// counts, so `facing` need not be of unit length.
void MeshBuilder::Ordered(int slot, int i, int j, int k, const Vector3& facing) {
  const Vector3 &a = positions_[i], &b = positions_[j], &c = positions_[k];
  auto& t = tris_[slot];
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), facing) >= 0)
    t.insert(t.end(), {i, j, k});
  else
    t.insert(t.end(), {i, k, j});
}

// Makes four vertices of its own rather than sharing any with neighbours, which keeps the edges
// sharp. The quad is split along the diagonal a-c, so the corners must go round the edge in order,
// in either direction.
void MeshBuilder::Quad(int slot, const Vector3& a, const Vector3& b, const Vector3& c,
                       const Vector3& d, const Vector3& normal, Vector2 ua, Vector2 ub, Vector2 uc,
                       Vector2 ud) {
  int i0 = Vertex(a, normal, ua), i1 = Vertex(b, normal, ub), i2 = Vertex(c, normal, uc),
      i3 = Vertex(d, normal, ud);
  // Both halves are tested and flipped together. A half with no area gives zero, which passes, so
  // the other half then decides the winding.
  auto& t = tris_[slot];
  // Clockwise seen from the front: Cross(b - a, c - a) points the way the face looks.
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) >= 0 &&
      Vector3::Dot(Vector3::Cross(c - a, d - a), normal) >= 0)
    t.insert(t.end(), {i0, i1, i2, i0, i2, i3});
  else
    t.insert(t.end(), {i0, i2, i1, i0, i3, i2});
}

void MeshBuilder::Triangle(int slot, const Vector3& a, const Vector3& b, const Vector3& c,
                           const Vector3& normal, Vector2 ua, Vector2 ub, Vector2 uc) {
  int i0 = Vertex(a, normal, ua), i1 = Vertex(b, normal, ub), i2 = Vertex(c, normal, uc);
  auto& t = tris_[slot];
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) >= 0)
    t.insert(t.end(), {i0, i1, i2});
  else
    t.insert(t.end(), {i0, i2, i1});
}

void MeshBuilder::Box(int slot, const Placement& at, const Vector3& size, Vector2 tile,
                      unsigned faces, Vector2 topTile) {
  // The default topTile of {0, 0} means "same as the sides"; only its x is looked at.
  Box2(slot, slot, at, size, tile, topTile.x > 0 ? topTile : tile, faces);
}

void MeshBuilder::Box2(int sideSlot, int capSlot, const Placement& at, const Vector3& size,
                       Vector2 sideTile, Vector2 capTile, unsigned faces) {
  const Vector3 h = size * 0.5f;
  // One face: centre, outward normal and the face's own up (all local), half sizes along
  // the viewer's right and up, and the texture tiling.
  auto face = [&](int slot, Vector3 n, Vector3 up, float hw, float hh, Vector2 tile) {
    // The right-hand direction for someone looking at the face from outside. For the front, n =
    // (0,0,1) and up = (0,1,0) give r = (-1,0,0), since that viewer looks towards -Z. The corners
    // then run bottom left, top left, top right, bottom right.
    Vector3 r = Vector3::Cross(up, -n);
    Vector3 c = Vector3::Scale(n, h);
    Vector3 wn = at.Direction(n);
    // Number of texture repeats over the face: 10 m across with a 2.5 m tile gives u = 4. Both
    // tile sizes are divisors and must not be zero.
    float u = 2 * hw / tile.x, v = 2 * hh / tile.y;
    // The shift is for sides only. The test uses the local normal, so top and bottom are still
    // recognised when the placement is tilted.
    Vector2 o = std::fabs(n.y) > 0.5f ? Vector2{} : sideUvOffset_;
    Quad(slot, at.Point(c - r * hw - up * hh), at.Point(c - r * hw + up * hh),
         at.Point(c + r * hw + up * hh), at.Point(c + r * hw - up * hh), wn, o, {o.x, o.y + v},
         {o.x + u, o.y + v}, {o.x + u, o.y});
  };
  if (faces & kFront) face(sideSlot, {0, 0, 1}, {0, 1, 0}, h.x, h.y, sideTile);
  if (faces & kBack) face(sideSlot, {0, 0, -1}, {0, 1, 0}, h.x, h.y, sideTile);
  // Seen from the left or right, the width of the box runs along z, hence h.z in place of h.x.
  if (faces & kRight) face(sideSlot, {1, 0, 0}, {0, 1, 0}, h.z, h.y, sideTile);
  if (faces & kLeft) face(sideSlot, {-1, 0, 0}, {0, 1, 0}, h.z, h.y, sideTile);
  if (faces & kTop) face(capSlot, {0, 1, 0}, {0, 0, 1}, h.x, h.z, capTile);
  if (faces & kBottom) face(capSlot, {0, -1, 0}, {0, 0, 1}, h.x, h.z, capTile);
}

void MeshBuilder::Cylinder(int slot, const Placement& at, float radius, float height, int sides,
                           bool caps, float vTile, float topRadius) {
  // A negative top radius stands for a straight cylinder, while 0 is a real value that makes a
  // cone.
  if (topRadius < 0) topRadius = radius;
  sides = std::max(3, sides);
  // Upward part of the side normal, so that shading follows the taper. Radius 0.16 narrowing to
  // 0.11 over 0.6 m gives about 0.083. The lower limit on height avoids dividing by zero.
  const float slope = (radius - topRadius) / std::max(height, 1e-4f);
  const int base = vertexCount();
  // Runs one step past the last side: the first column is repeated at the seam with u = 1,
  // otherwise the last facet would run its texture backwards to u = 0. Six sides make seven
  // columns.
  for (int i = 0; i <= sides; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
    Vector3 dir{std::sin(a), 0, std::cos(a)};
    Vector3 n = at.Direction(Vector3(dir.x, slope, dir.z).normalized());
    float u = static_cast<float>(i) / static_cast<float>(sides);
    Vertex(at.Point(dir * radius), n, {u, 0});
    Vertex(at.Point(dir * topRadius + Vector3(0, height, 0)), n, {u, height / vTile});
  }
  for (int i = 0; i < sides; ++i) {
    // Each column stored a bottom and then a top vertex, so the next column starts two indices on.
    int b0 = base + i * 2, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    Vector3 out = normals_[b0] + normals_[b1];
    // On a cone t0 and t1 lie at the same point, so this triangle has no area. It stays in the
    // render mesh, but AppendCollision leaves it out.
    Ordered(slot, b0, t0, t1, out);
    Ordered(slot, b0, t1, b1, out);
  }
  if (!caps) return;
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? height : 0;
    float r = cap ? topRadius : radius;
    // The pointed end of a cone needs no disc.
    if (r <= 0) continue;
    Vector3 n = at.Direction(cap ? Vector3::up() : Vector3::down());
    // Discs get their own vertices, because their normals point along the axis and not outwards
    // like those of the sides.
    int centre = Vertex(at.Point({0, y, 0}), n, {0.5f, 0.5f});
    int first = vertexCount();
    for (int i = 0; i < sides; ++i) {
      float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
      Vertex(at.Point({std::sin(a) * r, y, std::cos(a) * r}), n,
             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The fan wraps round to its first rim vertex. No repeated seam vertex is needed here, as the
    // uv follows the position on the disc.
    for (int i = 0; i < sides; ++i) Ordered(slot, centre, first + i, first + (i + 1) % sides, n);
  }
}

void MeshBuilder::Wheel(int sideSlot, int capSlot, const Placement& at, float radius, float width,
                        int sides) {
  sides = std::max(6, sides);
  const float hw = width * 0.5f;
  const int base = vertexCount();
  // Tread: a ring of quads about the X axis.
  for (int i = 0; i <= sides; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
    // Angle 0 is the top of the wheel and the ring turns towards +Z, leaving X as the axle.
    Vector3 dir{0, std::cos(a), std::sin(a)};
    Vector3 n = at.Direction(dir);
    float u = static_cast<float>(i) / static_cast<float>(sides);
    Vertex(at.Point(dir * radius + Vector3(-hw, 0, 0)), n, {u, 0});
    Vertex(at.Point(dir * radius + Vector3(hw, 0, 0)), n, {u, 1});
  }
  // Same two-per-column layout as in Cylinder, with left and right edges in place of bottom and
  // top.
  for (int i = 0; i < sides; ++i) {
    int l0 = base + i * 2, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    Vector3 out = normals_[l0] + normals_[l1];
    Ordered(sideSlot, l0, r0, r1, out);
    Ordered(sideSlot, l0, r1, l1, out);
  }
  // Discs on both ends, the rim picture mapped across each.
  for (int side = -1; side <= 1; side += 2) {
    Vector3 n = at.Direction({static_cast<float>(side), 0, 0});
    int centre = Vertex(at.Point({side * hw, 0, 0}), n, {0.5f, 0.5f});
    int first = vertexCount();
    for (int i = 0; i < sides; ++i) {
      float a = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
      // The rim point furthest towards +Z gets u = 0 on the right disc and u = 1 on the left one.
      float cy = std::cos(a), sz = std::sin(a);
      // Mirror u on the left disc so that the picture reads the same from both sides.
      Vertex(at.Point({side * hw, cy * radius, sz * radius}), n,
             {0.5f + 0.5f * sz * static_cast<float>(-side), 0.5f + 0.5f * cy});
    }
    for (int i = 0; i < sides; ++i) Ordered(capSlot, centre, first + i, first + (i + 1) % sides, n);
  }
}

// Builds a grid of rings + 1 rows from the top pole to the bottom one, with segments + 1 columns
// so that the texture seam has its own vertices.
void MeshBuilder::Ball(int slot, const Placement& at, float radius, int rings, int segments,
                       float squash, float jitter, unsigned seed) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  const int base = vertexCount();
  for (int r = 0; r <= rings; ++r) {
    float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      // The modulo gives the last column exactly the angle of the first, and the hash below does
      // the same for the jitter, so the ball closes without a gap. Only u tells the two columns
      // apart.
      float th = kTwoPi * static_cast<float>(s % segments) / static_cast<float>(segments);
      Vector3 d{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
      float k = 1.0f;
      // The pole rows are left alone because they hold many copies of one point, which separate
      // jitter would pull apart. Elsewhere the radius changes by up to half of `jitter` either
      // way: 0.28 gives factors from 0.86 to 1.14.
      if (jitter > 0 && r > 0 && r < rings)
        k += jitter * (Hash01(seed * 7919u + static_cast<unsigned>(r * 131 + s % segments)) - 0.5f);
      Vector3 p{d.x * radius * k, d.y * radius * squash * k, d.z * radius * k};
      // Flattening in y makes the surface face more up and down, so the normal's y is divided by
      // squash, with 0.2 as the smallest divisor. Jitter is ignored here, which keeps the shading
      // smooth.
      Vertex(at.Point(p),
             at.Direction(Vector3(d.x, d.y / std::max(squash, 0.2f), d.z).normalized()),
             {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      int a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      // Outward: top-left a, top-right b, bottom-right d, bottom-left c as seen from outside.
      Vector3 n = normals_[a] + normals_[d];
      // In the top row a and b are both the pole, and in the bottom row c and d are, so those
      // cells get one triangle. With 4 rings and 7 segments that makes 42 triangles instead of 56.
      if (r > 0) Ordered(slot, a, b, d, n);
      if (r < rings - 1) Ordered(slot, a, d, c, n);
    }
}

void MeshBuilder::GableRoof(int slot, int endSlot, const Placement& at, float w, float l, float h,
                            Vector2 tile, Vector2 endTile) {
  const float hw = w * 0.5f, hl = l * 0.5f;
  Vector3 ridgeF{0, h, hl}, ridgeB{0, h, -hl};
  // Length from eave to ridge, so the texture is not stretched on steep roofs: w = 8 and h = 3
  // give 5 m.
  float slopeLen = std::sqrt(hw * hw + h * h);
  for (int side = -1; side <= 1; side += 2) {
    Vector3 eaveF{side * hw, 0, hl}, eaveB{side * hw, 0, -hl};
    // Perpendicular to the slope: the way up the slope is (-side * hw, h), and its dot product
    // with (side * h, hw) is zero.
    Vector3 n = at.Direction(Vector3(side * h, hw, 0).normalized());
    Quad(slot, at.Point(eaveB), at.Point(ridgeB), at.Point(ridgeF), at.Point(eaveF), n, {0, 0},
         {0, slopeLen / tile.y}, {l / tile.x, slopeLen / tile.y}, {l / tile.x, 0});
  }
  for (int end = -1; end <= 1; end += 2) {
    Vector3 n = at.Direction({0, 0, static_cast<float>(end)});
    Triangle(endSlot, at.Point({-hw, 0, end * hl}), at.Point({0, h, end * hl}),
             at.Point({hw, 0, end * hl}), n, {0, 0}, {hw / endTile.x, h / endTile.y},
             {w / endTile.x, 0});
  }
}

void MeshBuilder::Band(int slot, const std::vector<Vector3>& left,
                       const std::vector<Vector3>& right, float y, float tile, float sideHeight,
                       int sideSlot, bool endWalls) {
  // Points without a partner on the other side are ignored.
  const size_t n = std::min(left.size(), right.size());
  if (n < 2) return;
  auto at = [y](const Vector3& p) { return Vector3{p.x, y, p.z}; };
  auto uv = [tile](const Vector3& p) { return Vector2{p.x / tile, p.z / tile}; };
  const Vector3 up = Vector3::up();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vector3 a = at(left[i]), b = at(left[i + 1]), c = at(right[i + 1]), d = at(right[i]);
    // Checked after flattening, so points that differ only in height count as the same. A step
    // under 1 mm on one edge collapses that edge and leaves a triangle, as where an outline fans
    // round a corner; on both edges there is nothing to draw.
    bool leftSame = (a - b).sqrMagnitude() < 1e-6f, rightSame = (c - d).sqrMagnitude() < 1e-6f;
    if (leftSame && rightSame) continue;
    if (leftSame)
      Triangle(slot, a, c, d, up, uv(a), uv(c), uv(d));
    else if (rightSame)
      Triangle(slot, a, b, c, up, uv(a), uv(b), uv(c));
    else
      Quad(slot, a, b, c, d, up, uv(a), uv(b), uv(c), uv(d));
  }
  if (sideHeight <= 0 || sideSlot < 0) return;
  const float lo = y - sideHeight;
  // A wall under the edge p -> q, facing away from `inside`.
  auto wall = [&](const Vector3& p, const Vector3& q, const Vector3& inside) {
    // Works in plan. Very short edges are skipped before the division by len, which also covers
    // repeated points and ends that close to a single point.
    Vector3 e = Flat(q - p);
    float len = e.magnitude();
    if (len < 1e-3f) return;
    Vector3 nrm = RightOf(e / len);
    // The direction of p -> q therefore does not matter. An edge running north first gets an east
    // normal; if `inside` lies to the east it is turned to face west.
    if (Vector3::Dot(nrm, Flat(inside - p)) > 0) nrm = -nrm;
    // The uv here is in plain metres along and up the wall; `tile` applies to the top surface
    // only.
    Quad(sideSlot, {p.x, lo, p.z}, {p.x, y, p.z}, {q.x, y, q.z}, {q.x, lo, q.z}, nrm, {0, 0},
         {0, sideHeight}, {len, sideHeight}, {len, 0});
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    // The middle of this one piece, not of the whole band, so that walls still face outwards where
    // the outlines bend.
    Vector3 mid = (left[i] + left[i + 1] + right[i] + right[i + 1]) * 0.25f;
    wall(left[i], left[i + 1], mid);
    wall(right[i], right[i + 1], mid);
  }
  if (endWalls) {
    // For an end wall, the neighbouring pair of points shows which way the inside lies.
    wall(left[0], right[0], (left[1] + right[1]) * 0.5f);
    wall(left[n - 1], right[n - 1], (left[n - 2] + right[n - 2]) * 0.5f);
  }
}

void MeshBuilder::Ribbon(int slot, const std::vector<Vector3>& path, float width, float y,
                         float vTile, float vStart) {
  if (path.size() < 2) return;
  // Both edges have one point per path point, so index i means the same place in l, r and path.
  std::vector<Vector3> l = OffsetPath(path, -width * 0.5f), r = OffsetPath(path, width * 0.5f);
  float dist = vStart;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // Distance is taken along the centre line, so both edges share the same v at a bend and the
    // pattern runs on from one piece to the next. With vStart = 10, vTile = 5 and a first piece of
    // 20 m, v goes from 2 to 6.
    float seg = Flat(path[i + 1] - path[i]).magnitude();
    float v0 = dist / vTile, v1 = (dist + seg) / vTile;
    dist += seg;
    Quad(slot, {l[i].x, y, l[i].z}, {l[i + 1].x, y, l[i + 1].z}, {r[i + 1].x, y, r[i + 1].z},
         {r[i].x, y, r[i].z}, Vector3::up(), {0, v0}, {0, v1}, {1, v1}, {1, v0});
  }
}

void MeshBuilder::Append(const MeshBuilder& other) {
  // Must be read before the vertices are copied in: it is the amount by which the other builder's
  // indices move.
  const int base = vertexCount();
  positions_.insert(positions_.end(), other.positions_.begin(), other.positions_.end());
  normals_.insert(normals_.end(), other.normals_.begin(), other.normals_.end());
  uvs_.insert(uvs_.end(), other.uvs_.begin(), other.uvs_.end());
  colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
  // Adds slots when the other builder has more, so that the loop below has a list for each of
  // them. Vertex colours come along, but this builder's current colour stays as it was.
  if (other.tris_.size() > tris_.size()) tris_.resize(other.tris_.size());
  for (size_t s = 0; s < other.tris_.size(); ++s)
    for (int i : other.tris_[s]) tris_[s].push_back(base + i);
}

// Sub-mesh s is slot s, empty or not, so a material list in slot order fits directly.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
  auto mesh = std::make_shared<Mesh>(name);
  mesh->setVertices(positions_);
  mesh->setSubMeshCount(slotCount());
  for (int s = 0; s < slotCount(); ++s) mesh->setTriangles(tris_[s], s);
  FinishMesh(*mesh);
  return mesh;
}

// Shared last step of Build and BuildUsed, run once the positions are in the mesh.
void MeshBuilder::FinishMesh(Mesh& mesh) const {
  mesh.setNormals(normals_);
  mesh.setUv(uvs_);
  // Colours only when some vertex is tinted: white everywhere draws the same without them.
  if (std::any_of(colors_.begin(), colors_.end(),
                  [](const Color& c) { return !(c == Color::white()); }))
    mesh.setColors(colors_);
  mesh.RecalculateBounds();
}

// Leaves out empty slots, so sub-mesh numbers no longer equal slot numbers. If only slots 0 and 2
// hold triangles, `used` becomes {0, 2} and sub-mesh 1 holds slot 2.
std::shared_ptr<Mesh> MeshBuilder::BuildUsed(const std::string& name,
                                             std::vector<int>& used) const {
  used.clear();
  for (int s = 0; s < slotCount(); ++s)
    if (!tris_[s].empty()) used.push_back(s);
  auto mesh = std::make_shared<Mesh>(name);
  mesh->setVertices(positions_);
  // An empty builder still gives a mesh with one sub-mesh, although `used` is then empty.
  mesh->setSubMeshCount(std::max<int>(1, static_cast<int>(used.size())));
  for (size_t i = 0; i < used.size(); ++i) mesh->setTriangles(tris_[used[i]], static_cast<int>(i));
  FinishMesh(*mesh);
  return mesh;
}

// Adds to what `out` already holds, shifting indices by its old vertex count. Slots are merged,
// and vertices are copied even if their triangles are dropped.
void MeshBuilder::AppendCollision(CollisionMesh& out) const {
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), positions_.begin(), positions_.end());
  for (auto& t : tris_)
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector3 &a = positions_[t[i]], &b = positions_[t[i + 1]], &c = positions_[t[i + 2]];
      // The cross product's length is twice the area, so this drops triangles under about half a
      // square centimetre, such as those at a cone's tip.
      if (Vector3::Cross(b - a, c - a).sqrMagnitude() < 1e-8f) continue;
      out.indices.insert(out.indices.end(), {base + t[i], base + t[i + 1], base + t[i + 2]});
    }
}

std::vector<Vector3> OffsetPath(const std::vector<Vector3>& path, float offset) {
  std::vector<Vector3> out(path.size());
  const size_t n = path.size();
  // A single point has no direction to offset from, so it comes back unchanged.
  if (n < 2) return path;
  for (size_t i = 0; i < n; ++i) {
    Vector3 dPrev = i > 0 ? Flat(path[i] - path[i - 1]).normalized() : Vector3{};
    Vector3 dNext = i + 1 < n ? Flat(path[i + 1] - path[i]).normalized() : Vector3{};
    // The two ends have only one neighbouring segment, so its direction serves for both sides.
    if (i == 0) dPrev = dNext;
    if (i + 1 == n) dNext = dPrev;
    Vector3 nPrev = RightOf(dPrev), nNext = RightOf(dNext);
    Vector3 m = (nPrev + nNext).normalized();
    // When the path doubles straight back, the two normals cancel and leave no mitre direction;
    // the outgoing normal is used instead.
    if (m.sqrMagnitude() < 0.5f) m = nNext;
    // c is the cosine of half the turn, and dividing by it keeps the offset edges at full distance
    // from both segments. For a right-angle turn c is about 0.707, so an offset of 2 moves the
    // corner 2.83. Sharper turns would throw the corner far out, so the factor is held at 3.
    float c = Vector3::Dot(m, nNext);
    float scale = c > 0.34f ? 1.0f / c : 3.0f;
    out[i] = path[i] + m * (offset * scale);
  }
  return out;
}

float PathLength(const std::vector<Vector3>& path) {
  float len = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) len += Flat(path[i + 1] - path[i]).magnitude();
  return len;
}

// Positions are distances in plan from the start, and negative cuts count as zero. The result is
// empty if the cuts meet or overlap.
std::vector<Vector3> TrimPath(const std::vector<Vector3>& path, float fromStart, float fromEnd) {
  const float total = PathLength(path);
  const float a = std::max(0.0f, fromStart), b = total - std::max(0.0f, fromEnd);
  std::vector<Vector3> out;
  if (path.size() < 2 || b <= a) return out;
  float dist = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    float seg = Flat(path[i + 1] - path[i]).magnitude();
    float s0 = dist, s1 = dist + seg;
    dist = s1;
    // Skips pieces wholly outside a..b, and pieces without length in plan, which would divide by
    // zero in `at`.
    if (s1 < a || s0 > b || seg <= 0) continue;
    auto at = [&](float s) { return Vector3::Lerp(path[i], path[i + 1], (s - s0) / seg); };
    // The first kept piece also supplies the starting point; later ones add only their end. Points
    // at 0, 10 and 20 m with 4 cut from the start and 3 from the end give 4, 10 and 17.
    if (out.empty()) out.push_back(at(std::max(a, s0)));
    out.push_back(at(std::min(b, s1)));
  }
  return out;
}

// Uses a temporary builder, so the collision box has the same corners and winding as a drawn box
// of that size.
void AppendBoxCollision(CollisionMesh& out, const Placement& at, const Vector3& size) {
  MeshBuilder b;
  b.Box(0, at, size);
  b.AppendCollision(out);
}

}  // namespace kb::content
