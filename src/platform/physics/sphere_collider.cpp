/*
 * Stores a new sphere radius and calls ShapeChanged; NaN, infinity or a negative leaves the old
 * one.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

#include "platform/runtime/log.h"

namespace kb {

void SphereCollider::setRadius(float r) {
  if (!std::isfinite(r) || r < 0) {
    log::Error("SphereCollider: radius must be a finite number >= 0, not " + std::to_string(r));
    return;
  }
  radius_ = r;
  ShapeChanged();
}

}  // namespace kb
