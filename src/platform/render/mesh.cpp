/*
 * Holds a mesh's arrays and keeps them consistent with each other. Vertices come first: the other
 * setters check against the current vertex count and refuse a mismatch, while setVertices drops
 * whatever no longer fits. That upkeep lets RecalculateNormals index the vertices without checks
 * of its own. Changes to the arrays end in touch, whose new version tells users such as
 * MeshRenderer to refresh. Each mesh is also entered in a shared set from construction to
 * destruction, which the memory figures read.
 */
#include "platform/render/mesh.h"

#include <unordered_set>

#include "platform/render/asset_version.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

std::unordered_set<const Mesh*>& Live() {
  static std::unordered_set<const Mesh*> live;
  return live;
}

template <class T>
size_t Bytes(const std::vector<T>& v) {
  // Counts capacity rather than size, so memory reserved but not in use is included.
  return v.capacity() * sizeof(T);
}

}  // namespace

Mesh::Mesh() {
  Live().insert(this);
  touch();
}
Mesh::Mesh(std::string name) : name_(std::move(name)) {
  Live().insert(this);
  touch();
}
// Delegating enters the copy in the live set; the assignment then copies all members, version_
// included. A copy therefore starts with its source's version, and a version alone does not tell
// two meshes apart.
Mesh::Mesh(const Mesh& other) : Mesh(other.name_) {
  *this = other;
}
Mesh::~Mesh() {
  Live().erase(this);
}

size_t Mesh::cpuBytes() const {
  size_t n = Bytes(vertices_) + Bytes(uv_) + Bytes(normals_) + Bytes(colors_);
  for (auto& sm : submeshes_) n += Bytes(sm);
  return n;
}

size_t Mesh::LiveCount() {
  return Live().size();
}

size_t Mesh::LiveCpuBytes() {
  size_t n = 0;
  for (const Mesh* m : Live()) n += m->cpuBytes();
  return n;
}

void Mesh::touch() {
  version_ = NextAssetVersion();
}

bool Mesh::checkLength(size_t n, const char* what) const {
  // Zero passes because an empty array is how a caller removes an optional one.
  if (n == 0 || n == vertices_.size()) return true;
  log::Error("mesh '" + name_ + "': " + std::to_string(n) + " " + what + " for " +
             std::to_string(vertices_.size()) + " vertices; set the vertices first, one " + what +
             " per vertex");
  return false;
}

void Mesh::setVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  const size_t n = vertices_.size();
  if (uv_.size() != n) uv_.clear();
  if (normals_.size() != n) normals_.clear();
  if (colors_.size() != n) colors_.clear();
  // One bad index empties its whole sub-mesh: going from 8 vertices to 4 clears a list that uses
  // index 6 and keeps one that uses only 0 to 3. The break is needed because clear invalidates the
  // loop's iterators.
  for (auto& sm : submeshes_)
    for (int i : sm)
      if (i < 0 || static_cast<size_t>(i) >= n) {
        sm.clear();
        break;
      }
  RecalculateBounds();
  touch();
}

bool Mesh::setTriangles(std::vector<int> indices, int submesh) {
  if (submesh < 0 || submesh > 255) {
    log::Error("mesh '" + name_ + "': sub-mesh " + std::to_string(submesh) + " is out of range");
    return false;
  }
  if (indices.size() % 3 != 0) {
    log::Error("mesh '" + name_ + "': " + std::to_string(indices.size()) +
               " triangle indices is not a multiple of 3");
    return false;
  }
  for (int i : indices)
    if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) {
      log::Error("mesh '" + name_ + "': triangle index " + std::to_string(i) + " is outside the " +
                 std::to_string(vertices_.size()) +
                 " vertices; set the vertices before the triangles");
      return false;
    }
  // Reached only after all checks, so a refused call changes nothing. Skipped sub-meshes become
  // empty lists: setting number 2 on a mesh with one gives three, with number 1 empty.
  if (submesh >= static_cast<int>(submeshes_.size())) submeshes_.resize(submesh + 1);
  submeshes_[submesh] = std::move(indices);
  touch();
  return true;
}

std::vector<int> Mesh::triangles() const {
  if (submeshes_.size() == 1) return submeshes_[0];
  std::vector<int> all;
  for (auto& sm : submeshes_) all.insert(all.end(), sm.begin(), sm.end());
  return all;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  // An out-of-range sub-mesh gives a reference to this lasting empty list, so the result can be
  // used without a check.
  static const std::vector<int> none;
  if (submesh < 0 || submesh >= static_cast<int>(submeshes_.size())) return none;
  return submeshes_[submesh];
}

void Mesh::setSubMeshCount(int n) {
  // There is at least one sub-mesh, even for 0 or a negative count; shrinking discards the lists
  // past the end.
  submeshes_.resize(n < 1 ? 1 : static_cast<size_t>(n));
  touch();
}

bool Mesh::setUv(std::vector<Vector2> uv) {
  if (!checkLength(uv.size(), "texture coordinates")) return false;
  uv_ = std::move(uv);
  touch();
  return true;
}

bool Mesh::setNormals(std::vector<Vector3> n) {
  if (!checkLength(n.size(), "normals")) return false;
  normals_ = std::move(n);
  touch();
  return true;
}

bool Mesh::setColors(std::vector<Color> c) {
  if (!checkLength(c.size(), "colours")) return false;
  colors_ = std::move(c);
  touch();
  return true;
}

// Sums face normals per vertex, then normalises. For a = (0,0,0), b = (0,0,1), c = (1,0,0) the
// cross product is (0,1,0), so that face points up with weight 1, twice its area of 0.5.
void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3{});
  for (auto& sm : submeshes_)
    for (size_t t = 0; t + 2 < sm.size(); t += 3) {
      const Vector3& a = vertices_[sm[t]];
      const Vector3& b = vertices_[sm[t + 1]];
      const Vector3& c = vertices_[sm[t + 2]];
      // Clockwise front faces: Cross(b - a, c - a) points out of the front; its length is
      // twice the area, which weights big faces more.
      Vector3 n = Vector3::Cross(b - a, c - a);
      normals_[sm[t]] += n;
      normals_[sm[t + 1]] += n;
      normals_[sm[t + 2]] += n;
    }
  for (auto& n : normals_) {
    Vector3 u = n.normalized();
    // A vertex in no triangle, or whose faces cancel out, has no direction of its own and gets up.
    n = (u == Vector3{}) ? Vector3::up() : u;
  }
  touch();
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds{};
  for (auto& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::Clear() {
  vertices_.clear();
  submeshes_.assign(1, {});
  uv_.clear();
  normals_.clear();
  colors_.clear();
  bounds_ = Bounds{};
  touch();
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (auto& sm : submeshes_) n += sm.size();
  return static_cast<int>(n / 3);
}

}  // namespace kb
