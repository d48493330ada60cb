#pragma once
// Inside the renderer: copies meshes into shared vertex and index arrays in world space,
// for static batches (once, at scene build) and dynamic batches (every frame).

#include <cstdint>
#include <vector>

#include "platform/render/frame_plan.h"

namespace kb {

class Mesh;

/// Appends sub-mesh `submesh` of `mesh`, transformed by `world`. `mirrored` (a negative
/// determinant) reverses the winding so that front faces stay front faces. `tint`
/// multiplies the vertex colours (a material's colour carried by the vertices).
void AppendMesh(const Mesh& mesh, int submesh, const Matrix4x4& world, bool mirrored,
                std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices,
                const Color& tint = Color::white());

/// Determinant of the upper 3x3 (negative: the transform mirrors).
float Determinant3(const Matrix4x4& m);

}  // namespace kb
