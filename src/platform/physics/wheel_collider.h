#pragma once
// A car wheel: a suspension that probes the ground with a ray, and a tyre that grips
// until its load runs out. Sits on a child object of the car's Rigidbody; the wheel
// object's axes give the suspension (down = -up) and the rolling direction (forward).
// It never touches anything except through its ray, so it shows up in no contact,
// trigger call or cast.
//
// Suspension: the wheel centre hangs from the mount point (the object's position plus
// center()) along -up, at most suspensionDistance below it. The ray reaches
// suspensionDistance + radius; on a hit the spring pushes with suspensionSpring x
// compression + suspensionDamper x compression speed (never pulling), and a hard stop
// holds the car at full compression.
//
// Tyre: the contact patch sticks to the ground as long as the needed force fits inside
// the friction ellipse (forwardGrip x load along, sidewaysGrip x load across), and slides
// at that limit otherwise. The slip speeds in WheelHit therefore stay near 0 while the
// tyre grips (cruising, gentle cornering) and become the sliding speed in m/s when it
// does not: a drift, wheelspin under power, or a wheel locked by the brake. A skid
// threshold of 5.5 (m/s) on |sidewaysSlip| or |forwardSlip| marks those cases.
//
// Inputs (motorTorque, brakeTorque, steerAngle) and tuning fields are read at every
// physics step.

#include "platform/physics/collider.h"
#include "platform/physics/wheel_hit.h"
#include "platform/scene/ref.h"

namespace kb {

class WheelCollider : public Collider {
 public:
  WheelCollider() : Collider(Shape::Wheel) {}
  const char* typeName() const override { return "WheelCollider"; }

  // Tuning.
  /// Tyre radius, metres.
  float radius = 0.35f;
  /// Suspension travel, metres.
  float suspensionDistance = 0.2f;
  /// Spring rate, N/m.
  float suspensionSpring = 35000.0f;
  /// Damper rate, N·s/m.
  float suspensionDamper = 4500.0f;
  /// Wheel mass, kg (its spin inertia is ½ mass radius²).
  float mass = 20.0f;
  /// Rolling resistance of the hub, N·m per rad/s.
  float wheelDampingRate = 0.25f;
  /// Friction coefficients of the tyre along and across its rolling direction.
  float forwardGrip = 1.0f;
  float sidewaysGrip = 1.0f;

  // Driving inputs.
  /// N·m on the axle; positive drives forwards, negative backwards.
  float motorTorque = 0.0f;
  /// N·m, >= 0; holds the wheel's spin towards zero.
  float brakeTorque = 0.0f;
  /// Degrees about the wheel's up axis; positive turns to the right.
  float steerAngle = 0.0f;

  // Results of the last physics step.
  /// Spin in revolutions per minute; negative while rolling backwards.
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  /// 0 = fully extended (or in the air), 1 = fully compressed.
  float compression() const;
  /// The wheel centre after suspension, and its rotation with steer and spin.
  void GetWorldPose(Vector3& pos, Quaternion& rot) const;
  /// The ground contact; false (and hit cleared, collider nullptr) in the air.
  bool GetGroundHit(WheelHit& hit) const;

 private:
  friend class WheelSolver;
  float spin_ = 0.0f;       // angular velocity, rad/s
  float spinAngle_ = 0.0f;  // degrees, 0..360
  float length_ = -1.0f;    // suspension length, metres (-1: not simulated yet)
  bool grounded_ = false;
  WheelHit hit_;
  Ref<Collider> hitCollider_;
};

}  // namespace kb
