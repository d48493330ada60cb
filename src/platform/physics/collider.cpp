/*
 * Keeps a collider's settings and its registration with the physics world. OnEnable registers it;
 * disabling, destroying or deleting it takes it out again. physics_ is set only between the two,
 * so ShapeChanged reaches the world only then, and changes made at other times just wait in the
 * fields.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/physics/backend/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/scene/game_object.h"

namespace kb {

Collider::~Collider() {
  Unregister();
}

void Collider::setIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::setCenter(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::setFriction(float f) {
  // NaN or infinity keeps the old friction and a negative value becomes 0; there is no upper
  // limit.
  friction_ = std::isfinite(f) ? std::fmax(0.0f, f) : friction_;
  ShapeChanged();
}

void Collider::setBounciness(float b) {
  bounciness_ = std::isfinite(b) ? Mathf::Clamp01(b) : bounciness_;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!owner_) return nullptr;
  // Walks from the collider's own object up to the root, passing over destroyed or unregistered
  // bodies, so a disabled body lets one further up take the collider.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (!rb->destroyed() && rb->physics_) return rb;
  return nullptr;
}

const std::string& Collider::tag() const {
  return gameObject().tag();
}

bool Collider::CompareTag(const std::string& t) const {
  return gameObject().CompareTag(t);
}

int Collider::layer() const {
  return gameObject().layer();
}

void Collider::OnEnable() {
  Physics* p = Physics::Of(*this);
  if (!p || physics_) return;
  physics_ = p;
  id_ = p->nextId();
  p->world().AddCollider(*this, id_);
}

void Collider::OnDisable() {
  Unregister();
}

void Collider::OnDestroy() {
  Unregister();
}

void Collider::ShapeChanged() {
  if (physics_) physics_->world().ColliderChanged(*this);
}

void Collider::Unregister() {
  if (!physics_) return;
  Physics* p = physics_;
  // Cleared before the call, so a second Unregister, such as the destructor's after OnDisable,
  // returns at once.
  physics_ = nullptr;
  p->world().RemoveCollider(*this);
}

}  // namespace kb
