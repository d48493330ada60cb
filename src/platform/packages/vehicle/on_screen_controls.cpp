/*
 * Turns the stored widget state into one DriverInput. The setters only record; steering source and
 * auto race are decided in ToDriverInput, so a change of scheme counts from the next read.
 */
#include "platform/packages/vehicle/on_screen_controls.h"

#include <cmath>

#include "platform/math/math.h"
#include "platform/packages/vehicle/steering_settings.h"
#include "platform/scene/game_object.h"

namespace kb {

void OnScreenControls::setWheelAngle(float share) {
  wheelAngle_ = std::isfinite(share) ? Mathf::Clamp(share, -1.0f, 1.0f) : 0.0f;
}

void OnScreenControls::setTilt(float g) {
  tilt_ = std::isfinite(g) ? g : 0.0f;
  hasTilt_ = true;
}

bool OnScreenControls::accelerateVisible() const {
  if (GameObject* b = accelerateButton.get()) return b->activeSelf();
  return accelerateVisible_;
}

void OnScreenControls::ReleaseAll() {
  gas_ = brake_ = left_ = right_ = handbrake_ = false;
  wheelAngle_ = 0;
}

DriverInput OnScreenControls::ToDriverInput(float deviceTiltG) const {
  DriverInput in;
  if (!owner_ || !isActiveAndEnabled()) return in;
  if (SteeringSettings::tiltSteering) {
    const float g = hasTilt_ ? tilt_ : deviceTiltG;
    // The floor keeps the division finite. With 0.5 g for full lock, a tilt of 0.25 g steers 0.5.
    const float full = tiltForFullLock > 0.01f ? tiltForFullLock : 0.01f;
    in.steer = std::isfinite(g) ? g / full : 0.0f;
  } else if (SteeringSettings::wheelSteering) {
    in.steer = wheelAngle_;
  } else {
    // Both buttons held cancel out to 0.
    in.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  }
  in.brake = brake_ ? 1.0f : 0.0f;
  const bool autoRace = !accelerateVisible();
  // In auto race a released brake means full throttle, and the gas button is not looked at.
  in.throttle = (autoRace ? !brake_ : gas_) ? 1.0f : 0.0f;
  in.handbrake = handbrake_;
  return in.Clamped();
}

}  // namespace kb
