#pragma once
// A body moved by physics. It gathers the colliders on its object and below it (down to
// any other Rigidbody) into one shape; adding one at run time to an object whose
// colliders were static or moved by their transform turns them into this body, which
// starts with the speed they were moving at.
//
// Setting the object's world position or rotation teleports the body (its velocity is
// kept: set it to zero as well for a clean stop). A kinematic body follows its transform
// and pushes dynamic bodies with the speed at which it is moved.

#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace kb {

class Physics;

enum class ForceMode {
  Force,           ///< newtons, over the next step
  Acceleration,    ///< m/s², over the next step, whatever the mass
  Impulse,         ///< N·s, at once
  VelocityChange,  ///< m/s, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;
  const char* typeName() const override { return "Rigidbody"; }

  /// Kilograms, > 0 (default 1).
  float mass() const { return mass_; }
  void setMass(float kg);
  /// Linear drag per second (0 = none, the default).
  float drag() const { return drag_; }
  void setDrag(float d);
  /// Angular drag per second (default 0.05).
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// Follows its transform instead of being moved by forces.
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  /// No rotation from contacts, forces or torques.
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on);

  /// Centre of mass in the object's local space: set by the game, or by default the
  /// volume-weighted centre of the body's colliders.
  Vector3 centerOfMass() const;
  void setCenterOfMass(const Vector3& local);
  /// Back to the centre computed from the colliders.
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  /// World velocity of the centre of mass, m/s.
  Vector3 velocity() const;
  void setVelocity(const Vector3& v);
  /// World angular velocity, radians per second.
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& w);
  /// World velocity of a world point carried by the body, m/s.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  /// The object's world pose (the body writes it back after every step).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the object (a kinematic body moves there over the next step; a dynamic one is
  /// teleported).
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// Force given in the object's local axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  /// Torque in N·m (world axes); Impulse / VelocityChange as for forces.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  /// A body at rest for a while sleeps until something touches or moves it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  friend class BulletWorld;
  friend class Collider;
  void Unregister();
  void SettingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  bool comSet_ = false;
  Vector3 com_;
  // Used until the body exists in the world (and handed to it then).
  Vector3 velocity_, angularVelocity_;
  bool velocitySet_ = false;
  Vector3 force_, torque_;  // Force-mode pushes waiting for the next step
  Physics* physics_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace kb
