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
  /// The ray as the caller cast it (world space); boxes are hit-tested exactly against it.
  ColliderRayCallback(const btVector3& from, const btVector3& to) : from_(from), to_(to) {}
  int layerMask = ~0;
  bool hitTriggers = false;
  const btCollisionObject* ignore = nullptr;
  /// A body whose colliders the ray passes, its triggers included.
  const Rigidbody* ignoreBody = nullptr;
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
    if (ignoreBody && (p->body == ignoreBody ||
                       (p->trigger && p->single && p->single->attachedRigidbody() == ignoreBody)))
      return false;
    if (p->single && o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // Bullet's convex ray test misses or lands centimetres off on boxes hundreds of metres
      // wide (a wheel on such a ground would bounce): a free-standing box gets the exact
      // slab test here instead, and Bullet is told to skip it.
      if (!Accepts(p->single)) return false;
      btScalar fraction = m_closestHitFraction;
      btVector3 n;
      if (SlabTest(*o, -1, fraction, n) && fraction < m_closestHitFraction) {
        auto* self = const_cast<ColliderRayCallback*>(this);
        self->m_closestHitFraction = fraction;
        self->m_collisionObject = o;
        self->normal = n;
        self->collider = p->single;
      }
      return false;
    }
    return p->single ? Accepts(p->single) : true;  // a body's children are checked per hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const Proxy* p = ProxyOf(r.m_collisionObject);
    if (!p) return m_closestHitFraction;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = p->ColliderAt(index);
    if (!Accepts(c)) return m_closestHitFraction;
    btScalar fraction = r.m_hitFraction;
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A box inside a body's compound: the exact slab test too (see needsCollision).
    SlabTest(*r.m_collisionObject, index, fraction, n);
    if (fraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = fraction;
    m_collisionObject = r.m_collisionObject;
    normal = n;
    collider = c;
    return fraction;
  }

 private:
  /// Exact ray test against a box shape (or a compound's box child); on a hit sets the
  /// fraction along the ray and the world normal and returns true. Anything else, a ray
  /// parallel to a face outside it, or one starting inside, leaves both untouched.
  bool SlabTest(const btCollisionObject& obj, int child, btScalar& fraction, btVector3& n) const {
    const btCollisionShape* shape = obj.getCollisionShape();
    btTransform xf = obj.getWorldTransform();
    if (shape->isCompound() && child >= 0) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      if (child >= compound->getNumChildShapes()) return false;
      xf = xf * compound->getChildTransform(child);
      shape = compound->getChildShape(child);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform inv = xf.inverse();
    const btVector3 a = inv * from_, d = inv.getBasis() * (to_ - from_);
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
      if (btFabs(d[i]) < btScalar(1e-12)) {
        if (a[i] < -half[i] || a[i] > half[i]) return false;  // parallel and outside
        continue;
      }
      btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      btScalar s = -1;
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1;
      }
      if (t0 > enter) {
        enter = t0;
        axis = i;
        sign = s;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    if (axis < 0) return false;  // the ray starts inside the box
    fraction = enter;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    n = xf.getBasis() * local;
    return true;
  }

  btVector3 from_, to_;
};

}  // namespace kb
