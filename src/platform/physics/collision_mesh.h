#pragma once
// Triangle data for a MeshCollider, in the object's local space.

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace kb {

struct CollisionMesh {
  std::vector<Vector3> vertices;
  /// Three indices per triangle into vertices.
  std::vector<uint32_t> indices;
};

}  // namespace kb
