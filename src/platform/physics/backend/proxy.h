#pragma once
// Bullet-side bookkeeping shared by the world and the wheel solver: one Proxy per Bullet
// object (a body with all its colliders, or one free-standing collider), conversions
// between the engine's math types and Bullet's, and the ray callback both use.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"

namespace kb {

class Rigidbody;
class WheelCollider;

inline btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline Vector3 ToKb(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion ToKb(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

/// World pose of a transform (no scale).
inline btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

struct Proxy {
  enum class Motion { Static, Kinematic, Dynamic };

  uint64_t id = 0;
  Motion motion = Motion::Static;
  int group = 0;
  bool trigger = false;
  bool inWorld = false;

  Rigidbody* body = nullptr;            // a body's proxy
  Collider* single = nullptr;           // a free-standing collider's proxy
  std::vector<Collider*> children;      // body: compound child index -> collider
  std::vector<btTransform> childLocal;  // body: child pose in the body object's frame
  std::vector<uint64_t> childVersions;  // body: child transform versions when last synced
  std::vector<Vector3> childScale;      // body: child lossy scales the shapes were built with
  std::vector<WheelCollider*> wheels;   // body: its wheels, in registration order

  Transform* follow = nullptr;     // the transform it follows and (dynamic) writes
  uint64_t version = 0;            // follow->version() when last synced
  Vector3 scale{1, 1, 1};          // single: lossy scale the shape was built with
  btVector3 com{0, 0, 0};          // body: centre of mass in the body object's frame
  Vector3 stepVelocity;            // velocity over the last step (dynamic: just before it)
  std::deque<btTransform> recent;  // kinematic: poses of the last few steps

  std::unique_ptr<btTriangleMesh> mesh;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> object;

  /// Bullet pose of the proxy for the current transform.
  btTransform TargetPose() const;
  /// The collider behind a shape index reported by Bullet (compound child index).
  Collider* ColliderAt(int index) const {
    if (single) return single;
    return index >= 0 && index < static_cast<int>(children.size()) ? children[index] : nullptr;
  }
};

inline Proxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

/// Nearest hit on colliders that pass a layer mask, skipping triggers unless asked and
/// one Bullet object (a car's own body when its wheels probe the ground).
struct ColliderRayCallback : btCollisionWorld::RayResultCallback {
  int layerMask = ~0;
  bool hitTriggers = false;
  const btCollisionObject* ignore = nullptr;
  Collider* collider = nullptr;
  btVector3 normal{0, 1, 0};

  bool Accepts(const Collider* c) const {
    if (!c) return false;
    if (c->isTrigger() && !hitTriggers) return false;
    const int layer = c->layer();
    if (layer < 0 || layer > 31) return false;
    return (layerMask & (1 << layer)) != 0;
  }
  bool needsCollision(btBroadphaseProxy* bp) const override {
    auto* o = static_cast<const btCollisionObject*>(bp->m_clientObject);
    if (o == ignore) return false;
    const Proxy* p = ProxyOf(o);
    if (!p) return false;
    return p->single ? Accepts(p->single) : true;  // a body's children are checked per hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const Proxy* p = ProxyOf(r.m_collisionObject);
    if (!p) return m_closestHitFraction;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = p->ColliderAt(index);
    if (!Accepts(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    collider = c;
    return r.m_hitFraction;
  }
};

}  // namespace kb
