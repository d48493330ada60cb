/*
 * Poses a wheel's model in LateUpdate, from the linked collider's world pose or else from the
 * distance travelled. Start records the position and rotation that the second way builds on.
 */
#include "content/car/wheel_model.h"

#include <cmath>

#include "platform/physics/wheel_collider.h"
#include "platform/scene/game_object.h"

namespace kb::content {

void WheelModel::Start() {
  lastPosition_ = transform().position();
  rest_ = transform().localRotation();
}

void WheelModel::LateUpdate() {
  if (WheelCollider* w = wheel.get()) {
    Vector3 pos;
    Quaternion rot;
    w->GetWorldPose(pos, rot);
    transform().SetPositionAndRotation(pos, rot);
    return;
  }
  // Rolled distance along the car's nose since the last frame.
  const Vector3 now = transform().position();
  const Transform* car = transform().parent();
  const Vector3 forward = car ? car->forward() : Vector3::forward();
  const float rolled = Vector3::Dot(now - lastPosition_, forward);
  lastPosition_ = now;
  // Distance over radius is an angle in radians: rolling 0.33 m on a 0.33 m radius adds 57.3
  // degrees. Reversing subtracts.
  if (radius > 0) spinDeg_ = std::fmod(spinDeg_ + rolled / radius * Mathf::Rad2Deg, 360.0f);
  transform().setLocalRotation(rest_ * Quaternion::Euler(spinDeg_, 0, 0));
}

}  // namespace kb::content
