/*
 * Adds up the changes of one finger's angle about the centre into angle_, which Apply shows as a
 * rotation. OnPointerDown claims a pointer, OnDrag follows only that one, and once OnPointerUp
 * frees it Update winds the angle back to 0.
 */
#include "platform/ui/steering_wheel.h"

#include <cmath>

#include "platform/runtime/time.h"
#include "platform/scene/engine.h"
#include "platform/ui/rect_transform.h"

namespace kb {

void SteeringWheel::setAngle(float degrees) {
  angle_ = Mathf::Clamp(degrees, -maxAngle, maxAngle);
  Apply();
}

void SteeringWheel::Apply() {
  transform().setLocalEulerAngles({0, 0, -angle_});
}

float SteeringWheel::PointerAngle(Vector2 pixel, bool& usable) const {
  Vector2 centre = pixel;
  if (const RectTransform* rt = gameObject().GetComponent<RectTransform>())
    centre = rt->screenCenter();
  Vector2 d = pixel - centre;
  usable = d.magnitude() >= deadRadius;
  // Screen angle, counter-clockwise positive.
  return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

void SteeringWheel::OnPointerDown(const PointerEvent& e) {
  if (pointer_ != kNone) return;  // one finger steers
  pointer_ = e.pointerId;
  // The press only sets the angle to measure from, so grabbing the rim anywhere does not move the
  // wheel.
  lastPointerAngle_ = PointerAngle(e.position, tracking_);
}

void SteeringWheel::OnDrag(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  bool usable = false;
  float a = PointerAngle(e.position, usable);
  if (!usable) {
    // Crossing the centre drops the reference; the next usable drag sets a new one without
    // turning, which avoids a jump.
    tracking_ = false;
    return;
  }
  if (tracking_) {
    // Clockwise finger movement turns right.
    float turn = -Mathf::DeltaAngle(lastPointerAngle_, a);
    // The short way round is taken: from 170 to -170 the finger went 20 degrees counter-clockwise,
    // so turn is -20.
    setAngle(angle_ + turn);
  }
  lastPointerAngle_ = a;
  tracking_ = true;
}

void SteeringWheel::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId == pointer_) pointer_ = kNone;
}

void SteeringWheel::OnDisable() {
  pointer_ = kNone;
  angle_ = 0;
  Apply();
}

void SteeringWheel::Update() {
  if (isHeld() || angle_ == 0) return;
  angle_ = Mathf::MoveTowards(angle_, 0, releaseSpeed * time().unscaledDeltaTime());
  Apply();
}

}  // namespace kb
