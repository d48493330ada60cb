/*
 * Checks and stores a capsule's radius, height and axis; a rejected value is logged and leaves the
 * shape as it was, an accepted one goes on to ShapeChanged.
 */
#include "platform/physics/capsule_collider.h"

#include <cmath>

#include "platform/runtime/log.h"

namespace kb {

void CapsuleCollider::setRadius(float r) {
  // Zero passes. NaN needs the isfinite test, since NaN < 0 is false.
  if (!std::isfinite(r) || r < 0) {
    log::Error("CapsuleCollider: radius must be a finite number >= 0, not " + std::to_string(r));
    return;
  }
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!std::isfinite(h) || h < 0) {
    log::Error("CapsuleCollider: height must be a finite number >= 0, not " + std::to_string(h));
    return;
  }
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    log::Error("CapsuleCollider: direction must be 0 (X), 1 (Y) or 2 (Z), not " +
               std::to_string(axis));
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

}  // namespace kb
