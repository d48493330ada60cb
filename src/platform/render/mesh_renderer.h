#pragma once
// Draws the mesh of the object's MeshFilter with one material per sub-mesh.
//
// Shared materials are the assets: changing one changes every renderer that uses it.
// materials() / material() give this renderer's own copies, made from the shared ones
// the first time they are asked for; from then on the renderer draws with its copies.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/component.h"

namespace kb {

class Mesh;
class Renderer;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material);
  ~MeshRenderer() override;
  const char* typeName() const override { return "MeshRenderer"; }

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  /// The first material (nullptr when there is none).
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m);

  /// This renderer's own copies of its materials, made on first access.
  const std::vector<std::shared_ptr<Material>>& materials();
  /// The own copy of the first material (made on first access; nullptr when there is none).
  std::shared_ptr<Material> material();
  /// Puts `m` itself (no copy) in the first slot.
  void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }

  /// Draws into the sun's shadow map / darkens where shadowed (at the quality levels with shadows).
  bool castShadows = true;
  bool receiveShadows = true;

  /// World-space box around the drawn mesh (empty without a mesh).
  Bounds bounds() const;
  MeshFilter* meshFilter() const {
    return (filter_ && !filter_->destroyed()) ? filter_ : FindFilter();
  }
  /// Merged into a static batch (drawn as part of it while it stays put).
  bool isStaticBatched() const { return staticBatched_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  friend class MeshFilter;
  void materialsChanged();
  MeshFilter* FindFilter() const;
  /// Refreshes the cached world matrix and bounds; false without a drawable mesh.
  bool UpdateWorld();

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;             // slot holds this renderer's own copy
  uint64_t materialsStamp_ = 0;         // bumped whenever a slot is replaced
  Renderer* registeredWith_ = nullptr;  // set while active and enabled
  Renderer* batchedWith_ = nullptr;     // the renderer whose static batch holds it
  int slot_ = -1;
  mutable MeshFilter* filter_ = nullptr;
  bool staticBatched_ = false;

  // World cache, refreshed once per frame by the renderer.
  uint64_t cachedTransform_ = ~0ull, cachedMesh_ = ~0ull;
  const Mesh* cachedMeshPtr_ = nullptr;
  Matrix4x4 world_;
  Bounds worldBounds_;
  bool mirrored_ = false;
};

}  // namespace kb
