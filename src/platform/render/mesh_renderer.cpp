/*
 * Connects an object's mesh and materials to the renderer that draws them. Enabling adds it to the
 * engine's renderer; disabling, destroying or destruction takes it off again, and the last two
 * also leave any batch. UpdateWorld refreshes the cached matrix and bounds by comparing versions,
 * so an object that has not moved costs little. Material slots start out shared and are cloned
 * when a caller asks for the renderer's own, with materialsStamp_ counting each change.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/batch_builder.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

MeshRenderer::MeshRenderer(std::shared_ptr<Material> material) {
  setSharedMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() {
  if (registeredWith_) registeredWith_->Remove(*this);
  if (batchedWith_) batchedWith_->Unbatch(*this);
  // The filter holds a raw pointer back, which must not outlive this renderer.
  if (filter_ && filter_->renderer_ == this) filter_->renderer_ = nullptr;
}

void MeshRenderer::materialsChanged() {
  ++materialsStamp_;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  // owned_ runs parallel to materials_ and must keep its length; false means the slot may be
  // shared with other renderers.
  owned_.assign(materials_.size(), false);
  materialsChanged();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
  materialsChanged();
}

// Gives every non-null slot a private clone, so edits through the result leave other renderers
// alone. Slots already owned are kept, so repeated calls do not clone again.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  bool changed = false;
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!owned_[i] && materials_[i]) {
      materials_[i] = materials_[i]->Clone();
      owned_[i] = true;
      changed = true;
    }
  if (changed) materialsChanged();
  return materials_;
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  if (!owned_[0]) {
    materials_[0] = materials_[0]->Clone();
    owned_[0] = true;
    materialsChanged();
  }
  return materials_[0];
}

MeshFilter* MeshRenderer::FindFilter() const {
  filter_ = gameObject().GetComponent<MeshFilter>();
  // Sets the link back as well, so whichever of the two goes first can clear the other's pointer.
  if (filter_) filter_->renderer_ = const_cast<MeshRenderer*>(this);
  return filter_;
}

bool MeshRenderer::UpdateWorld() {
  MeshFilter* f = meshFilter();
  const Mesh* mesh = f ? f->mesh().get() : nullptr;
  if (!mesh || mesh->vertexCount() == 0) return false;
  const Transform& t = gameObject().transform();
  uint64_t tv = t.version();
  bool moved = tv != cachedTransform_;
  if (moved) {
    world_ = t.localToWorldMatrix();
    // A negative determinant, as from scale (-1, 1, 1), means the transform mirrors the mesh and
    // reverses its winding.
    mirrored_ = Determinant3(world_) < 0;
    cachedTransform_ = tv;
  }
  // The pointer is compared along with the version because a copied mesh can carry the same
  // version as its source. The matrix must be refreshed first, since the bounds are built from it.
  if (moved || mesh != cachedMeshPtr_ || mesh->version() != cachedMesh_) {
    worldBounds_ = mesh->bounds().Transformed(world_);
    cachedMeshPtr_ = mesh;
    cachedMesh_ = mesh->version();
  }
  return true;
}

Bounds MeshRenderer::bounds() const {
  MeshFilter* f = meshFilter();
  const Mesh* mesh = f ? f->mesh().get() : nullptr;
  if (!mesh) return {};
  // Computed afresh from the current transform, so it is right even before UpdateWorld has run.
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Awake() {
  meshFilter();
}

void MeshRenderer::OnEnable() {
  if (Renderer* r = engine().services().renderer) r->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

void MeshRenderer::OnDestroy() {
  if (registeredWith_) registeredWith_->Remove(*this);
  if (batchedWith_) batchedWith_->Unbatch(*this);
}

}  // namespace kb
