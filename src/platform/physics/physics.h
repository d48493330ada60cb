#pragma once
// Rigid-body physics: bodies, colliders, triggers, collisions, wheels, casts and layers.
//
// The app makes one Physics, sets engine.services().physics to it and adds it as a
// module. Every fixed step (0.02 s of game time, after the behaviours' FixedUpdate) it
// advances the world once; then it delivers what the step gathered, in a stable order,
// to the behaviours that are active and enabled on both sides:
//   - OnTriggerEnter(other) once when a collider starts overlapping a trigger, and
//     OnTriggerExit(other) when it stops. Deactivating, disabling or destroying either
//     side reports no exit; re-activating while still overlapping reports a new enter.
//     Each collider of a body enters on its own. At least one side must be a body or be
//     moved by its transform: two colliders that stand still never report.
//   - OnCollisionEnter(collision) when two colliders start touching.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/module.h"

namespace kb {

class BulletWorld;
class Component;

class Physics : public Module {
 public:
  Physics();
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void FixedStep(float dt) override;
  void AfterFixedStep() override;

  /// m/s², default (0, -9.81, 0).
  Vector3 gravity() const;
  void setGravity(const Vector3& g);
  /// Whether casts report triggers (default false: casts see solid things only).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

  /// Nearest collider on a layer in layerMask along the ray (direction need not be unit).
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = INFINITY, int layerMask = LayerMask::kEverything);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITY,
               int layerMask = LayerMask::kEverything);
  /// As Raycast, passing through every collider of `ignore` (sight lines cast from inside a
  /// car look past its own body in one cast).
  bool RaycastPast(const Rigidbody* ignore, const Vector3& origin, const Vector3& direction,
                   RaycastHit& hit, float maxDistance = INFINITY,
                   int layerMask = LayerMask::kEverything);
  /// Nearest collider between two points.
  bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                int layerMask = LayerMask::kEverything);
  bool Linecast(const Vector3& start, const Vector3& end, int layerMask = LayerMask::kEverything);

  /// Layer names are shared by the whole game (see LayerMask).
  static void SetLayerName(int layer, const std::string& name) {
    LayerMask::SetLayerName(layer, name);
  }
  static int NameToLayer(const std::string& name) { return LayerMask::NameToLayer(name); }
  /// Colliders on layers a and b pass through each other without a call (see LayerMask).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
    LayerMask::IgnoreCollision(a, b, ignore);
  }
  static bool GetIgnoreLayerCollision(int a, int b) { return LayerMask::IgnoresCollision(a, b); }

  /// Applies added, removed and moved colliders now (steps and casts do this themselves).
  void SyncTransforms();

  /// Bodies and colliders in the world (for tests and benchmarks).
  int bodyCount() const;
  int colliderCount() const;

  /// The physics service of a component's engine, or nullptr (logged once) when the run
  /// has none.
  static Physics* Of(const Component& c);

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class WheelCollider;
  uint64_t nextId() { return ++nextId_; }
  BulletWorld& world() { return *world_; }
  const BulletWorld& world() const { return *world_; }
  std::unique_ptr<BulletWorld> world_;
  bool queriesHitTriggers_ = false;
  uint64_t nextId_ = 0;
};

}  // namespace kb
