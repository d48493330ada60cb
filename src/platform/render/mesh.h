#pragma once
// A mesh: vertices, triangles (one index list per sub-mesh, each drawn with its own
// material), texture coordinates, normals and optional vertex colours.
//
// Front faces wind clockwise as seen from the side they face (Y up, Z forward, X right);
// RecalculateNormals gives each vertex the average of its triangles' facing directions.
// Setters check what they are given: a bad array is refused with one error line and the
// mesh keeps what it had.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/bounds.h"

namespace kb {

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other) = default;
  ~Mesh();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  /// Sets the positions. Arrays of another length (uv, normals, colours) are dropped and
  /// triangles that now point past the end are cleared.
  void setVertices(std::vector<Vector3> v);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  /// Sets sub-mesh `submesh`'s triangles (three indices each, all < vertexCount()).
  bool setTriangles(std::vector<int> indices, int submesh = 0);
  /// All sub-meshes' indices one after another (sub-mesh 0's alone when there is one).
  std::vector<int> triangles() const;
  const std::vector<int>& GetTriangles(int submesh) const;
  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void setSubMeshCount(int n);

  /// One per vertex; an empty array removes them.
  bool setUv(std::vector<Vector2> uv);
  const std::vector<Vector2>& uv() const { return uv_; }
  bool setNormals(std::vector<Vector3> n);
  const std::vector<Vector3>& normals() const { return normals_; }
  bool setColors(std::vector<Color> c);
  const std::vector<Color>& colors() const { return colors_; }

  /// Normals from the triangles (area-weighted average of the faces around each vertex).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  /// A mesh rewritten often: kept in a buffer made for frequent updates.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  /// Removes everything but the name.
  void Clear();
  int triangleCount() const;
  /// Changes whenever any array changes.
  uint64_t version() const { return version_; }

  /// Bytes its arrays take on the CPU.
  size_t cpuBytes() const;
  /// Meshes alive now, and the bytes of all their arrays (for memory figures).
  static size_t LiveCount();
  static size_t LiveCpuBytes();

 private:
  void touch();
  bool checkLength(size_t n, const char* what) const;

  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<std::vector<int>> submeshes_{1};
  std::vector<Vector2> uv_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  Bounds bounds_;
  bool dynamic_ = false;
  uint64_t version_ = 0;
};

}  // namespace kb
