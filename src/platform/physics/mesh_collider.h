#pragma once

#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/collision_mesh.h"

namespace kb {

/// A static triangle mesh (ground, kerbs, buildings). It may be moved by its transform but
/// never belongs to a dynamic body; a mesh with bad indices is logged and left out.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Shape::Mesh) {}
  const char* typeName() const override { return "MeshCollider"; }
  const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
  /// Sets the triangles; several colliders may share one mesh.
  void setMesh(std::shared_ptr<const CollisionMesh> mesh);

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace kb
