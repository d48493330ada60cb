#pragma once
// Turns the cabin's 3D steering wheel with the car's steering input: a range that shrinks
// with speed (32 degrees of input lock at a standstill, 1 at 45 m/s), ten turns of wheel per
// degree, a small random wobble that grows with speed, smoothed towards its target.

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class SteeringWheelRotation : public Behaviour {
  KB_BEHAVIOUR(SteeringWheelRotation)

 public:
  float angleChangeTimer = 0;
  float steerwheelOffset = 0;
  /// m/s at which the range has shrunk to highSpeedSteerAngle.
  float lowestSpeedAtSteer = 45;
  float currentSteerAngle = 0;
  /// Smoothing rate, per second.
  float steerWheelRotateFactor = 1;
  float lowSpeedSteerAngle = 32;
  float highSpeedSteerAngle = 1;
  /// km/h.
  float speed = 0;
  float timer = 0;
  float oldAngle = 0;
  float newAngle = 0;
  /// Degrees shown; the driver's hands follow it.
  float steerWheelAngle = 0;
  Ref<Transform> steerWheel;
  Quaternion rot;
  bool controlled = true;
  Ref<Rigidbody> RB;

  void Start() override;
  void Update() override;
  void SteerWheelControl();

 private:
  Random random_ = Random::FromTick();
};

}  // namespace kb::game
