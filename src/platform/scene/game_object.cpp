/*
 * Keeps an object's own state and hands changes that affect the running scene to the engine:
 * SetActive leads to propagateActive, attach to componentAttached. Tag and layer changes instead
 * raise counters shared by all engines in the process, so a lookup can compare versions to learn
 * that its lists are stale.
 */
#include "platform/scene/game_object.h"

#include <atomic>

#include "platform/scene/engine.h"

namespace kb {

namespace {
std::atomic<uint64_t> g_layersVersion{0};
std::atomic<uint64_t> g_tagsVersion{0};
}  // namespace

void GameObject::setTag(std::string t) {
  if (t == tag_) return;
  tag_ = std::move(t);
  ++g_tagsVersion;
}

uint64_t GameObject::tagsVersion() {
  return g_tagsVersion.load(std::memory_order_relaxed);
}

void GameObject::setLayer(int l) {
  if (l == layer_) return;
  layer_ = l;
  ++g_layersVersion;
}

uint64_t GameObject::layersVersion() {
  return g_layersVersion.load(std::memory_order_relaxed);
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
  auto t = std::make_shared<Transform>();
  // The transform is wired in directly, without attach, and counts as awoken, so the engine never
  // calls Awake on it.
  t->owner_ = this;
  t->awoken_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->propagateActive(*this);
}

GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

void GameObject::attach(std::shared_ptr<Component> c) {
  // Owner and list entry come first, since componentAttached may run Awake at once.
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_->componentAttached(*this, ref);
}

}  // namespace kb
