/*
 * Swaps in a shared triangle mesh and asks for a shape rebuild.
 */
#include "platform/physics/mesh_collider.h"

#include <utility>

namespace kb {

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

}  // namespace kb
