#pragma once
// The Bullet side of the physics service: the world, one Bullet object per body or
// per free-standing collider, the step, the gathered events and the casts. The
// header stays free of Bullet types so that the components can talk to it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collision.h"
#include "platform/scene/ref.h"

namespace kb {

class Collider;
class Rigidbody;
struct RaycastHit;
enum class ForceMode;

/// One event gathered during a step, delivered after it. `a` and `b` are in registration
/// order; contacts are seen from `a` (normals point from b to a).
struct PhysicsEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind;
  Ref<Collider> a, b;
  std::vector<ContactPoint> contacts;
  /// Body velocities just before the step (zero for static colliders).
  Vector3 velocityA, velocityB;
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void setGravity(const Vector3& g);
  Vector3 gravity() const;

  // Registration; ids give the order in which the world is built.
  void AddCollider(Collider& c, uint64_t id);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& rb, uint64_t id);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);

  // Body state (falls back to the component's own values before the body is built).
  Vector3 Velocity(const Rigidbody& rb) const;
  void SetVelocity(Rigidbody& rb, const Vector3& v);
  Vector3 AngularVelocity(const Rigidbody& rb) const;
  void SetAngularVelocity(Rigidbody& rb, const Vector3& w);
  Vector3 CenterOfMass(const Rigidbody& rb) const;
  Vector3 WorldCenterOfMass(const Rigidbody& rb) const;
  Vector3 PointVelocity(const Rigidbody& rb, const Vector3& worldPoint) const;
  /// Impulse (N·s) at a world point, or through the centre of mass when `at` is null.
  void ApplyImpulse(Rigidbody& rb, const Vector3& impulse, const Vector3* at);
  void ApplyTorqueImpulse(Rigidbody& rb, const Vector3& angularImpulse);
  /// Velocity change (m/s, rad/s) whatever the mass and inertia.
  void ApplyAngularVelocityChange(Rigidbody& rb, const Vector3& dw);
  bool IsSleeping(const Rigidbody& rb) const;
  void WakeUp(Rigidbody& rb);

  /// Builds what was added or changed and follows moved transforms.
  void Sync();
  /// One step of dt seconds: wheels, the Bullet step, pose write-back, event gathering.
  void Step(float dt);
  /// The events gathered since the last call, in delivery order.
  std::vector<PhysicsEvent> TakeEvents();

  /// Nearest hit along the ray; `ignore`, when given, is a body whose colliders it passes.
  bool Raycast(const Vector3& from, const Vector3& dir, float maxDistance, int layerMask,
               bool hitTriggers, RaycastHit* hit, const Rigidbody* ignore = nullptr);

  /// Length of the last step (the fixed step), seconds.
  float stepDt() const;
  int bodyCount() const;
  int colliderCount() const;
  /// Forgets every component (the service is going away before its objects).
  void DetachAll();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace kb
