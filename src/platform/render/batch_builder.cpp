/*
 * Bakes sub-meshes into shared vertex and index arrays, with positions and normals already in
 * world space. AppendMesh only adds to the arrays, so calls can follow one another and each
 * offsets its indices past the vertices already there. The caller passes in whether the transform
 * mirrors, which the sign of Determinant3 tells.
 */
#include "platform/render/batch_builder.h"

#include <cmath>

#include "platform/render/mesh.h"

namespace kb {
namespace {

// Compares squared axis lengths with a tolerance relative to the largest. Scale (2,2,2) gives
// 4,4,4 and passes; (1,1,2) gives 1,1,4 and fails.
bool UniformScale(const Matrix4x4& m) {
  auto len2 = [&](int c) {
    return m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2];
  };
  float a = len2(0), b = len2(1), c = len2(2);
  float tol = 1e-4f * std::fmax(a, std::fmax(b, c));
  return std::fabs(a - b) <= tol && std::fabs(a - c) <= tol;
}

}  // namespace

float Determinant3(const Matrix4x4& m) {
  const auto& a = m.m;
  return a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) -
         a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
         a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2]);
}

void AppendMesh(const Mesh& mesh, int submesh, const Matrix4x4& world, bool mirrored,
                std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices,
                const Color& tint) {
  const auto& pos = mesh.vertices();
  const auto& nrm = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& col = mesh.colors();
  const auto& tris = mesh.GetTriangles(submesh);
  if (tris.empty() || pos.empty()) return;

  // Uneven scale would tilt normals off their surface, so it needs the inverse transpose. Even
  // scale changes only their length, which normalising undoes, and so skips the inverse.
  const Matrix4x4 normalMatrix = UniformScale(world) ? world : world.inverse().transpose();
  const bool allVertices = mesh.subMeshCount() == 1;
  // With 100 vertices already present, mesh index 3 becomes 103.
  const uint32_t base = static_cast<uint32_t>(vertices.size());

  auto emit = [&](size_t i) {
    GpuVertex v;
    Vector3 p = world.MultiplyPoint(pos[i]);
    Vector3 n = i < nrm.size() ? normalMatrix.MultiplyVector(nrm[i]).normalized() : Vector3::up();
    v.px = p.x, v.py = p.y, v.pz = p.z;
    v.nx = n.x, v.ny = n.y, v.nz = n.z;
    if (i < uv.size()) {
      v.u = uv[i].x, v.v = uv[i].y;
    } else {
      v.u = v.v = 0;
    }
    const Color c = i < col.size() ? col[i] * tint : tint;
    v.r = Color::ToByte(c.r), v.g = Color::ToByte(c.g), v.b = Color::ToByte(c.b);
    v.a = Color::ToByte(c.a);
    vertices.push_back(v);
  };

  if (allVertices) {
    for (size_t i = 0; i < pos.size(); ++i) emit(i);
    // Stops before an incomplete last triple. Mirrored triangles swap their last two corners:
    // 0,1,2 becomes 0,2,1.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      indices.push_back(base + tris[t]);
      indices.push_back(base + tris[mirrored ? t + 2 : t + 1]);
      indices.push_back(base + tris[mirrored ? t + 1 : t + 2]);
    }
    return;
  }
  // Several sub-meshes: copy only the vertices this one uses.
  std::vector<uint32_t> remap(pos.size(), ~0u);
  // Copies a vertex on first use and returns the same new index afterwards, so shared corners stay
  // shared. ~0u marks one not copied yet.
  auto at = [&](int i) {
    if (remap[i] == ~0u) {
      remap[i] = static_cast<uint32_t>(vertices.size());
      emit(i);
    }
    return remap[i];
  };
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    uint32_t a = at(tris[t]), b = at(tris[t + 1]), c = at(tris[t + 2]);
    indices.push_back(a);
    indices.push_back(mirrored ? c : b);
    indices.push_back(mirrored ? b : c);
  }
}

}  // namespace kb
