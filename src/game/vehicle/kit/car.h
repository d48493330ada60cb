#pragma once
// The kit car: driven through its four wheel colliders by the "Vertical" axis and steered
// by "Horizontal" on the front wheels, with a speed-squared drag, a holding brake at a
// standstill or on "Jump", rear lights that brighten while braking, and camera rigs
// switched with C.

#include <vector>

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace kb::game {

class car : public Behaviour {
  KB_BEHAVIOUR(car)

 public:
  /// The player drives this car; skid marks and the orbit camera stay idle while false.
  bool controlled = true;
  /// Motor and brake torque on the front wheels too.
  bool fourWheelDrive = false;
  Ref<Transform> centerOfMass;
  /// Camera rigs; 0 is active at start, 1 is the in-car view.
  std::vector<Ref<GameObject>> cams;
  /// Rear lights; each renderer's material has "_TintColor".
  std::vector<Ref<GameObject>> backLights;
  Ref<GameObject> hands;
  /// Rear light tint; alpha 1 while braking, 0.5 otherwise.
  Color color{0, 0, 0, 0};
  float Cdrag = 0.2f;
  /// Drag torque, Cdrag x speed^2.
  float Fdrag = 0;
  /// N·m per driven wheel at full throttle.
  float maxTorque = 1000;
  /// N·m per braked wheel.
  float maxBrakeTorque = 1000;
  float torque = 0;
  bool braked = false;
  Ref<WheelCollider> WheelFrontRight, WheelFrontLeft, WheelRearRight, WheelRearLeft;
  Ref<GameObject> wheelFR, wheelFL, wheelRR, wheelRL;
  /// km/h.
  float speed = 0;
  int i = 0;

  // Steering (Steer()): the front wheels turn by "Horizontal" x the smaller of
  // MaxWheelRotateAngle and a lock that falls linearly from lowSpeedSteerAngle at rest to
  // highSpeedSteerAngle at lowestSpeedAtSteer m/s.
  /// Degrees.
  float MaxWheelRotateAngle = 14;
  /// m/s.
  float lowestSpeedAtSteer = 45;
  /// Degrees.
  float lowSpeedSteerAngle = 32;
  /// Degrees.
  float highSpeedSteerAngle = 1;
  float steerWheelRotateFactor = 1;
  /// Front wheels' angle this frame, degrees (positive to the right).
  float steerAngle = 0;
  /// The cabin wheel's angle, degrees: ten per degree of the speed's lock.
  float steerWheelAngle = 0;
  /// The speed's lock, degrees.
  float currentSteerAngle = 0;
  float oldAngle = 0, newAngle = 0, timer = 0, angleChangeTimer = 0, steerwheelOffset = 0;
  /// The cabin's steering wheel, turned about its own Y axis.
  Ref<Transform> steerWheel;
  /// The cabin wheel's rest rotation.
  Quaternion rot;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void control();
  void HandBrake();
  void WheelOffset(GameObject* model, WheelCollider* collider);
  void CameraSwitch();
  /// Front wheels and cabin wheel from "Horizontal"; the driver's hands read the wheel's
  /// angle from a SteeringWheelRotation on this object, if it has one.
  void Steer();
  void SteerWheelControl() {}
};

}  // namespace kb::game
