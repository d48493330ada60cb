#pragma once
// What a behaviour is told when one of its colliders starts touching another.

#include <vector>

#include "platform/math/math.h"

namespace kb {

class Collider;
class GameObject;
class Rigidbody;

/// One point where the two colliders touch, seen from the side that receives the call.
struct ContactPoint {
  /// World position (midway between the two surfaces).
  Vector3 point;
  /// Unit normal pointing from the other collider towards this one.
  Vector3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A collision start as one side sees it. Pointers are valid during the call only.
struct Collision {
  /// The contact points of this collider pair (1 to 4).
  std::vector<ContactPoint> contacts;
  /// Velocity of the other body minus velocity of this one just before they touched
  /// (m/s, world space; a static side counts as still).
  Vector3 relativeVelocity;
  /// The other collider.
  Collider* collider = nullptr;
  /// The other side's rigid body object when it has one, otherwise the collider's object.
  GameObject* gameObject = nullptr;
  /// The other side's rigid body; nullptr for static or transform-moved colliders.
  Rigidbody* rigidbody = nullptr;
};

}  // namespace kb
