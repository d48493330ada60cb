#pragma once
// Holds the mesh that the object's MeshRenderer draws.

#include <memory>

#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace kb {

class MeshRenderer;

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  ~MeshFilter() override;
  const char* typeName() const override { return "MeshFilter"; }

  /// The mesh (shared: other filters may hold the same one).
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class MeshRenderer;
  std::shared_ptr<Mesh> mesh_;
  MeshRenderer* renderer_ = nullptr;  // the sibling renderer that caches this filter
};

}  // namespace kb
