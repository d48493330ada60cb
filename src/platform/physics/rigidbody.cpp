/*
 * Keeps a body's settings and passes them, its velocities and its pushes to the physics world
 * while it is registered. OnEnable registers the body; disabling, destroying or deleting it takes
 * it out. Continuous forces add up in force_ and torque_, while impulses and velocity changes go
 * to the world at once and are dropped when the body is unregistered. Vectors with a NaN or
 * infinite component are ignored without a log.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/physics/backend/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {
bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::~Rigidbody() {
  Unregister();
}

void Rigidbody::OnEnable() {
  Physics* p = Physics::Of(*this);
  // A body that is already registered keeps its id. Each new registration draws a fresh one from
  // the counter that colliders also use.
  if (!p || physics_) return;
  physics_ = p;
  id_ = p->nextId();
  p->world().AddBody(*this, id_);
}

void Rigidbody::OnDisable() {
  Unregister();
}

void Rigidbody::OnDestroy() {
  Unregister();
}

void Rigidbody::Unregister() {
  if (!physics_) return;
  Physics* p = physics_;
  // Cleared before RemoveBody, so a repeated call ends at the test above, and
  // Collider::attachedRigidbody already passes over this body while it is being removed.
  physics_ = nullptr;
  p->world().RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
  if (physics_) physics_->world().BodyChanged(*this);
}

void Rigidbody::setMass(float kg) {
  // Zero is refused too, since Bullet treats a body of zero mass as static.
  if (!std::isfinite(kg) || kg <= 0) {
    log::Error("Rigidbody: mass must be a finite number > 0, not " + std::to_string(kg) +
               "; kept " + std::to_string(mass_));
    return;
  }
  mass_ = kg;
  SettingsChanged();
}

void Rigidbody::setDrag(float d) {
  if (!std::isfinite(d) || d < 0) return;
  drag_ = d;
  SettingsChanged();
}

void Rigidbody::setAngularDrag(float d) {
  if (!std::isfinite(d) || d < 0) return;
  angularDrag_ = d;
  SettingsChanged();
}

void Rigidbody::setUseGravity(bool on) {
  // Setting the same value again must not bother the world with a change.
  if (on == useGravity_) return;
  useGravity_ = on;
  SettingsChanged();
}

void Rigidbody::setIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  SettingsChanged();
}

void Rigidbody::setFreezeRotation(bool on) {
  if (on == freezeRotation_) return;
  freezeRotation_ = on;
  SettingsChanged();
}

Vector3 Rigidbody::centerOfMass() const {
  // A centre that was set is returned as it is. Otherwise the world supplies it for a registered
  // body, and an unregistered one reports zero.
  if (comSet_ || !physics_) return comSet_ ? com_ : Vector3{};
  return physics_->world().CenterOfMass(*this);
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
  if (!Finite(local)) return;
  com_ = local;
  // The flag, not the value, marks an explicit centre, so (0, 0, 0) can be chosen deliberately;
  // ResetCenterOfMass only lowers the flag.
  comSet_ = true;
  SettingsChanged();
}

void Rigidbody::ResetCenterOfMass() {
  comSet_ = false;
  SettingsChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!physics_) return transform().TransformPoint(centerOfMass());
  return physics_->world().WorldCenterOfMass(*this);
}

Vector3 Rigidbody::velocity() const {
  return physics_ ? physics_->world().Velocity(*this) : velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  if (!Finite(v)) return;
  // While registered, the world owns the velocity and velocity_ is not updated here. Otherwise the
  // value waits in the field, where velocity() reads it back, and velocitySet_, shared with the
  // angular velocity, records that one was given.
  if (physics_) {
    physics_->world().SetVelocity(*this, v);
  } else {
    velocity_ = v;
    velocitySet_ = true;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return physics_ ? physics_->world().AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  if (!Finite(w)) return;
  if (physics_) {
    physics_->world().SetAngularVelocity(*this, w);
  } else {
    angularVelocity_ = w;
    velocitySet_ = true;
  }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (!physics_) return velocity_;
  return physics_->world().PointVelocity(*this, worldPoint);
}

Vector3 Rigidbody::position() const {
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Written straight to the transform; the world is not called from here.
  if (Finite(p)) transform().setPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  transform().setRotation(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!Finite(force)) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Converted with the mass at the time of the call, so a later setMass does not rescale it: 2
      // m/s² on a 1200 kg body adds 2400 N.
      force_ += force * mass_;
      break;
    case ForceMode::Impulse:
      if (physics_) physics_->world().ApplyImpulse(*this, force, nullptr);
      break;
    case ForceMode::VelocityChange:
      // An impulse is mass times change of velocity: 3 m/s on 1200 kg makes 3600 N·s.
      if (physics_) physics_->world().ApplyImpulse(*this, force * mass_, nullptr);
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  // Only the direction is turned into world space here; AddForce does the checking and the choice
  // of mode.
  AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  if (!Finite(force) || !Finite(worldPoint)) return;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      const Vector3 f = mode == ForceMode::Force ? force : force * mass_;
      force_ += f;
      // The lever arm runs from the centre of mass, so a force whose line passes through it adds
      // no torque. A force (0, 0, 10) applied 2 m along +x from the centre adds (0, -20, 0). The
      // arm is fixed at the time of the call.
      torque_ += Vector3::Cross(worldPoint - worldCenterOfMass(), f);
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      if (physics_)
        physics_->world().ApplyImpulse(*this, mode == ForceMode::Impulse ? force : force * mass_,
                                       &worldPoint);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    // Unlike in AddForce, Acceleration is not gathered in a field but applied at once as one
    // step's share: 5 rad/s² with a 0.02 s step adds 0.1 rad/s. To last, it has to be given again
    // every step.
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange:
      // Per unit of inertia: a change of angular velocity (per second for Acceleration).
      if (physics_)
        physics_->world().ApplyAngularVelocityChange(
            *this,
            mode == ForceMode::VelocityChange ? torque : torque * physics_->world().stepDt());
      break;
    case ForceMode::Impulse:
      if (physics_) physics_->world().ApplyTorqueImpulse(*this, torque);
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(transform().TransformDirection(torque), mode);
}

bool Rigidbody::IsSleeping() const {
  // An unregistered body counts as not sleeping.
  return physics_ && physics_->world().IsSleeping(*this);
}

void Rigidbody::WakeUp() {
  if (physics_) physics_->world().WakeUp(*this);
}

}  // namespace kb
