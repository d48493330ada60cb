/*
 * Turns the wheel state left by the last physics step into readings and a pose, changing none of
 * it.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/scene/transform.h"

namespace kb {

float WheelCollider::rpm() const {
  return spin_ * 60.0f / (2.0f * Mathf::PI);
}

float WheelCollider::compression() const {
  // Grounded with no travel counts as fully compressed. Otherwise, 0.05 m of length in 0.2 m of
  // travel gives 0.75.
  if (!grounded_ || suspensionDistance <= 0) return grounded_ ? 1.0f : 0.0f;
  return Mathf::Clamp01(1.0f - length_ / suspensionDistance);
}

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& rot) const {
  const Transform& t = transform();
  // Before the first step length_ is -1, so the wheel is shown fully extended.
  const float length = length_ < 0 ? suspensionDistance : length_;
  pos = t.TransformPoint(center()) - t.up() * length;
  rot = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
        Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) {
    hit = WheelHit{};
    return false;
  }
  hit = hit_;
  hit.collider = hitCollider_.get();
  return true;
}

}  // namespace kb
