#pragma once
// The result of a ray or line cast.

#include "platform/math/math.h"

namespace kb {

class Collider;
class Rigidbody;

struct RaycastHit {
  /// World position where the ray meets the surface.
  Vector3 point;
  /// Unit surface normal at the hit, facing the ray's origin side.
  Vector3 normal;
  /// Metres from the ray's origin to the hit.
  float distance = 0;
  /// The collider hit. Valid until the collider is disabled or destroyed.
  Collider* collider = nullptr;
  /// Its rigid body, or nullptr for static and transform-moved colliders.
  Rigidbody* rigidbody = nullptr;
};

}  // namespace kb
