/*
 * Replaces a box's edge lengths only when all three are finite, so one bad component keeps the
 * whole old size and causes no rebuild.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/scene/game_object.h"

namespace kb {

void BoxCollider::setSize(const Vector3& s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) {
    log::Error("BoxCollider: size must be finite; kept " + std::to_string(size_.x) + ", " +
               std::to_string(size_.y) + ", " + std::to_string(size_.z));
    return;
  }
  size_ = s;
  ShapeChanged();
}

}  // namespace kb
