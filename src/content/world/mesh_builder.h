#pragma once
// Gathers generated geometry into one mesh with one sub-mesh per material slot: boxes,
// cylinders, quads, extruded outlines and ribbons along a path, each placed by a pose.
// The same shapes can be written into a collision mesh for the static colliders.
//
// Faces are given by their outward direction and the builder winds them the way the
// renderer expects (clockwise seen from the front). Normals are set per face, so edges
// stay sharp; texture coordinates are in metres divided by a tiling size.

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collision_mesh.h"
#include "platform/render/mesh.h"

namespace kb::content {

/// Where a shape goes: a position and a turn about the vertical (degrees, 0 = +Z, 90 = +X).
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Placement() = default;
  Placement(const Vector3& p, float yawDeg = 0) : Placement(p, Quaternion::Euler(0, yawDeg, 0)) {}
  Placement(const Vector3& p, const Quaternion& q)
      : position(p),
        rotation(q),
        x_(q * Vector3::right()),
        y_(q * Vector3::up()),
        z_(q * Vector3::forward()) {}
  Vector3 Point(const Vector3& local) const { return position + Direction(local); }
  Vector3 Direction(const Vector3& local) const {
    return x_ * local.x + y_ * local.y + z_ * local.z;
  }

 private:
  // The rotated axes, so that placing a vertex costs no quaternion product.
  Vector3 x_{1, 0, 0}, y_{0, 1, 0}, z_{0, 0, 1};
};

class MeshBuilder {
 public:
  /// `slots` sub-meshes, one per material the caller will hand the renderer.
  explicit MeshBuilder(int slots = 1);

  int slotCount() const { return static_cast<int>(tris_.size()); }
  bool empty() const { return positions_.empty(); }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const;

  /// Vertex colour for the shapes added from now on (white by default).
  void SetColor(const Color& c) { color_ = c; }
  /// Shifts the texture of box sides added from now on (in tiles), so that neighbouring
  /// buildings do not show the same windows.
  void SetSideUvOffset(Vector2 o) { sideUvOffset_ = o; }
  /// Adds everything another builder holds (same slots).
  void Append(const MeshBuilder& other);

  /// A quad with corners a, b, c, d in order round its edge, facing `normal`; uv per corner.
  void Quad(int slot, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
            const Vector3& normal, Vector2 ua, Vector2 ub, Vector2 uc, Vector2 ud);
  /// A triangle facing `normal`.
  void Triangle(int slot, const Vector3& a, const Vector3& b, const Vector3& c,
                const Vector3& normal, Vector2 ua, Vector2 ub, Vector2 uc);

  /// Which faces of a box to make.
  enum BoxFaces : unsigned {
    kTop = 1,
    kBottom = 2,
    kFront = 4,
    kBack = 8,
    kLeft = 16,
    kRight = 32,
    kSides = kFront | kBack | kLeft | kRight,
    kAllFaces = 63,
    kNoBottom = kAllFaces & ~kBottom,
  };
  /// A box of `size` centred on the placement. Sides tile their texture every `tile`
  /// metres (x across, y up); the top and bottom tile by `topTile` in x and z.
  void Box(int slot, const Placement& at, const Vector3& size, Vector2 tile = {1, 1},
           unsigned faces = kAllFaces, Vector2 topTile = {0, 0});
  /// A box whose side faces use one slot and top / bottom another.
  void Box2(int sideSlot, int capSlot, const Placement& at, const Vector3& size, Vector2 sideTile,
            Vector2 capTile, unsigned faces = kAllFaces);
  /// A cylinder standing on the placement (its axis along the placement's up), `sides`
  /// facets, smooth sides. uv wraps once around (u) and by height/tile (v).
  void Cylinder(int slot, const Placement& at, float radius, float height, int sides,
                bool caps = true, float vTile = 1, float topRadius = -1);
  /// A cylinder lying along the placement's X axis (a wheel), centred on the placement.
  /// The two end discs go to `capSlot` with uv mapped across the disc (0..1).
  void Wheel(int sideSlot, int capSlot, const Placement& at, float radius, float width, int sides);
  /// A faceted ball (a tree crown): `rings` x `segments`, flattened by `squash` in y.
  void Ball(int slot, const Placement& at, float radius, int rings, int segments, float squash = 1,
            float jitter = 0, unsigned seed = 1);
  /// A gable roof on a w x l footprint (ridge along z) rising `h` above the placement; the
  /// two triangular ends go to `endSlot`, tiled by `endTile`.
  void GableRoof(int slot, int endSlot, const Placement& at, float w, float l, float h,
                 Vector2 tile, Vector2 endTile);

  /// A flat band between two outlines at height y (left[i] pairs with right[i]), facing
  /// up, uv from world x/z divided by `tile`. With `sideHeight` > 0 the outer edges get
  /// walls down to y - sideHeight (a kerb), into `sideSlot`.
  void Band(int slot, const std::vector<Vector3>& left, const std::vector<Vector3>& right, float y,
            float tile, float sideHeight = 0, int sideSlot = -1, bool endWalls = true);
  /// A strip along a path (a road), `width` wide at height y: u runs across 0..1, v along
  /// by metres / vTile starting at vStart. Path points are taken in the XZ plane.
  void Ribbon(int slot, const std::vector<Vector3>& path, float width, float y, float vTile,
              float vStart = 0);

  /// The mesh (one sub-mesh per slot; empty slots stay empty).
  std::shared_ptr<Mesh> Build(const std::string& name) const;
  /// The mesh with only the slots that hold triangles, in slot order; `used` gets their
  /// slot numbers (one per sub-mesh).
  std::shared_ptr<Mesh> BuildUsed(const std::string& name, std::vector<int>& used) const;
  /// The triangles of every slot as a collision mesh (degenerate ones left out).
  void AppendCollision(CollisionMesh& out) const;

 private:
  int Vertex(const Vector3& p, const Vector3& n, Vector2 uv);
  /// Normals, texture coordinates, colours (when any vertex is tinted) and bounds.
  void FinishMesh(Mesh& mesh) const;
  /// Adds triangle i, j, k wound to face `facing` (clockwise seen from that side).
  void Ordered(int slot, int i, int j, int k, const Vector3& facing);

  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::vector<int>> tris_;
  Color color_ = Color::white();
  Vector2 sideUvOffset_;
};

/// Offsets a path sideways in the XZ plane: positive to the right of the direction of
/// travel. Corners are mitred.
std::vector<Vector3> OffsetPath(const std::vector<Vector3>& path, float offset);
/// Cuts `fromStart` metres off the start and `fromEnd` off the end of a path.
std::vector<Vector3> TrimPath(const std::vector<Vector3>& path, float fromStart, float fromEnd);
/// Length of a path, metres.
float PathLength(const std::vector<Vector3>& path);
/// The unit direction of travel to the right of `d` in the XZ plane.
inline Vector3 RightOf(const Vector3& d) {
  return Vector3(d.z, 0, -d.x).normalized();
}

/// A box's triangles, for static colliders gathered into one mesh.
void AppendBoxCollision(CollisionMesh& out, const Placement& at, const Vector3& size);

}  // namespace kb::content
