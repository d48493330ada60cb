/*
 * Links a filter and its sibling MeshRenderer both ways on Awake, and clears the renderer's
 * pointer on the way out if it still names this filter.
 */
#include "platform/render/mesh_filter.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace kb {

MeshFilter::~MeshFilter() {
  if (renderer_ && renderer_->filter_ == this) renderer_->filter_ = nullptr;
}

void MeshFilter::Awake() {
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) {
    r->filter_ = this;
    renderer_ = r;
  }
}

void MeshFilter::OnDestroy() {
  if (renderer_ && renderer_->filter_ == this) renderer_->filter_ = nullptr;
  renderer_ = nullptr;
}

}  // namespace kb
