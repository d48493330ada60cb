#include "platform/physics/backend/wheel_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/backend/proxy.h"
#include "platform/physics/wheel_collider.h"

namespace kb {

namespace {

constexpr int kPasses = 10;
/// Share of a wheel's depth in the ground taken back per step, and the fastest lift (m/s).
constexpr float kLiftRate = 0.2f;
constexpr float kMaxLiftSpeed = 2.0f;

btVector3 Rotate(const Quaternion& q, const btVector3& v) {
  return ToBt(q * ToKb(v));
}

}  // namespace

/// One wheel's contact and what the passes have pushed through it during this step.
/// Impulses are in newton-seconds, the brake's in newton-metre-seconds.
struct WheelSolver::Wheel {
  WheelCollider* wheel = nullptr;
  float travel = 0;       // suspension travel, metres
  float radius = 0.35f;   // metres
  float inertia = 1;      // spin inertia, kg·m²
  btVector3 mountUp;      // the wheel's up, world space
  float length = 0;       // suspension length, metres
  bool grounded = false;  // the probe found ground within reach
  bool bottomed = false;  // the ground is closer than full compression allows
  float penetration = 0;  // by how much, metres

  // The contact (set when grounded).
  btVector3 contactPoint;   // world space
  btVector3 contactOffset;  // from the body's centre of mass, metres
  btVector3 groundNormal;
  btVector3 tyreForward;              // the rolling direction on the ground plane
  btVector3 tyreSideways;             // across it, on the ground plane
  btVector3 groundVelocity{0, 0, 0};  // of the ground at the contact, m/s
  btRigidBody* groundBody = nullptr;  // a dynamic ground body, for the reaction
  Collider* groundCollider = nullptr;

  float load = 0;               // spring + damper, newtons
  float suspensionImpulse = 0;  // load x dt
  // Inverse effective masses at the contact, 1/kg: along the tyre (the car alone, and the
  // car with the wheel's spin), across it, and along the ground normal.
  float invMassForward = 0, invMassForwardWithSpin = 0, invMassSideways = 0, invMassNormal = 0;
  // Impulses summed over the passes of this step.
  float forwardImpulse = 0, sidewaysImpulse = 0, hardStopImpulse = 0, brakeImpulse = 0;
  btVector3 totalImpulse{0, 0, 0};  // everything pushed on the car through this wheel

  /// Keeps a summed tyre impulse inside the friction ellipse.
  void ClampToGrip(float& forward, float& sideways) const {
    const float normal = std::max(0.0f, suspensionImpulse + hardStopImpulse);
    const float limX = std::max(0.0f, wheel->forwardGrip) * normal;
    const float limY = std::max(0.0f, wheel->sidewaysGrip) * normal;
    if (limX <= 0 || limY <= 0) {
      forward = sideways = 0;
      return;
    }
    const float e = (forward / limX) * (forward / limX) + (sideways / limY) * (sideways / limY);
    if (e > 1.0f) {
      const float k = 1.0f / std::sqrt(e);
      forward *= k;
      sideways *= k;
    }
  }
};

/// The body's motion over this step: its velocity at the start, what the step adds by
/// itself (gravity, pushes already applied) and what the wheels add.
class WheelSolver::BodyStep {
 public:
  BodyStep(const btRigidBody& body, bool dynamic, float dt)
      : v0_(body.getLinearVelocity()),
        w0_(body.getAngularVelocity()),
        invMass_(body.getInvMass()),
        invI_(body.getInvInertiaTensorWorld()),
        linF_(body.getLinearFactor()),
        angF_(body.getAngularFactor()) {
    if (dynamic) {
      vExtra_ = (body.getTotalForce() * invMass_ + body.getGravity() * linF_) * dt;
      wExtra_ = (invI_ * body.getTotalTorque()) * dt;
    }
  }
  /// Velocity (m/s) of the point at offset r from the centre of mass, at the step's start.
  btVector3 StartVelocityAt(const btVector3& r) const { return v0_ + w0_.cross(r); }
  /// The same, with what the step and the wheels so far add.
  btVector3 VelocityAt(const btVector3& r) const {
    return v0_ + vExtra_ + dv_ + (w0_ + wExtra_ + dw_).cross(r);
  }
  /// Inverse effective mass (1/kg) at offset r along direction d.
  float InverseMass(const btVector3& r, const btVector3& d) const {
    const btVector3 dl = d * linF_;
    return invMass_ * dl.dot(d) + ((invI_ * r.cross(dl)) * angF_).cross(r).dot(d);
  }
  /// Pushes the car through the wheel's contact.
  void Push(Wheel& w, const btVector3& impulse) {
    const btVector3& r = w.contactOffset;
    dv_ += impulse * linF_ * invMass_;
    dw_ += (invI_ * r.cross(impulse * linF_)) * angF_;
    w.totalImpulse += impulse;
  }
  btVector3 linearVelocity() const { return v0_ + dv_; }
  btVector3 angularVelocity() const { return w0_ + dw_; }

 private:
  btVector3 v0_, w0_;
  btScalar invMass_;
  btMatrix3x3 invI_;
  btVector3 linF_, angF_;
  btVector3 vExtra_{0, 0, 0}, wExtra_{0, 0, 0};
  btVector3 dv_{0, 0, 0}, dw_{0, 0, 0};
};

void WheelSolver::Solve(Proxy& p, btCollisionWorld& world, float dt) {
  if (p.wheels.empty() || !p.object || dt <= 0) return;
  btRigidBody& rigidBody = *p.object;
  const bool dynamic = p.motion == Proxy::Motion::Dynamic;
  BodyStep body(rigidBody, dynamic, dt);

  std::vector<Wheel> wheels(p.wheels.size());
  for (size_t i = 0; i < p.wheels.size(); ++i) {
    Wheel& w = wheels[i];
    WheelCollider& wc = *p.wheels[i];
    w.wheel = &wc;
    w.travel = std::max(0.0f, wc.suspensionDistance);
    w.radius = std::max(0.01f, wc.radius);
    w.inertia = std::max(1e-3f, 0.5f * std::max(0.1f, wc.mass) * w.radius * w.radius);
    ProbeGround(w, rigidBody, world);
    TurnHub(w, dt);
    if (w.grounded && dynamic) LoadSuspension(w, body, dt);
  }

  for (int pass = 0; pass < kPasses; ++pass) {
    for (Wheel& w : wheels) {
      const float brakeLimit = std::max(0.0f, w.wheel->brakeTorque) * dt;
      if (!w.grounded || !dynamic) {
        BrakeSpin(w, brakeLimit);
        continue;
      }
      if (w.bottomed && w.invMassNormal > 0) HardStop(w, body, dt);
      if (brakeLimit > 0)
        BrakedTyre(w, body, brakeLimit);
      else
        RollingTyre(w, body);
    }
  }

  if (dynamic) {
    rigidBody.setLinearVelocity(body.linearVelocity());
    rigidBody.setAngularVelocity(body.angularVelocity());
  }
  for (Wheel& w : wheels) Report(w, body, dynamic, dt);
}

void WheelSolver::ProbeGround(Wheel& w, btRigidBody& body, btCollisionWorld& world) {
  WheelCollider& wc = *w.wheel;
  const Transform& t = wc.transform();
  w.mountUp = ToBt(t.up());
  const btVector3 mount = ToBt(t.TransformPoint(wc.center()));
  const btVector3 steeredForward =
      Rotate(Quaternion::AngleAxis(wc.steerAngle, t.up()), ToBt(t.forward()));
  w.length = w.travel;

  // The probe starts one radius above the mount, so that a wheel pushed into the ground
  // (a hard landing) still finds it and the hard stop lifts the car back out.
  const btVector3 from = mount + w.mountUp * w.radius;
  const float reach = w.travel + 2.0f * w.radius;
  const btVector3 to = from - w.mountUp * reach;
  ColliderRayCallback ray(from, to);
  ray.ignore = &body;
  world.rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.collider) return;

  const float fromMount = ray.m_closestHitFraction * reach - w.radius;  // metres
  w.grounded = true;
  w.groundCollider = ray.collider;
  w.contactPoint = from.lerp(to, ray.m_closestHitFraction);
  w.groundNormal = ray.normal.length2() > 1e-12f ? ray.normal.normalized() : w.mountUp;
  w.length = std::clamp(fromMount - w.radius, 0.0f, w.travel);
  w.penetration = std::max(0.0f, w.radius - fromMount);
  w.bottomed = fromMount - w.radius <= 0.0f;
  w.contactOffset = w.contactPoint - body.getCenterOfMassPosition();
  if (const btRigidBody* g = btRigidBody::upcast(ray.m_collisionObject)) {
    w.groundVelocity = g->getVelocityInLocalPoint(w.contactPoint - g->getCenterOfMassPosition());
    if (!g->isStaticOrKinematicObject()) w.groundBody = const_cast<btRigidBody*>(g);
  }
  // Tyre frame on the ground plane.
  btVector3 forward = steeredForward - w.groundNormal * steeredForward.dot(w.groundNormal);
  if (forward.length2() < 1e-8f) forward = w.groundNormal.cross(ToBt(t.right()));
  w.tyreForward = forward.normalized();
  w.tyreSideways = w.groundNormal.cross(w.tyreForward).normalized();
}

void WheelSolver::TurnHub(Wheel& w, float dt) {
  WheelCollider& wc = *w.wheel;
  wc.spin_ += wc.motorTorque * dt / w.inertia;
  wc.spin_ /= 1.0f + std::max(0.0f, wc.wheelDampingRate) * dt / w.inertia;
}

void WheelSolver::LoadSuspension(Wheel& w, BodyStep& body, float dt) {
  const WheelCollider& wc = *w.wheel;
  // Spring and damper, from the motion at the start of the step. The strut shortens as
  // fast as the car comes down onto the ground, measured along the ground's normal (a
  // car sliding sideways with a little roll is not extending its springs).
  const float compression = w.travel - w.length;  // metres
  const btVector3 relative = body.StartVelocityAt(w.contactOffset) - w.groundVelocity;
  const float compressionSpeed =
      -relative.dot(w.groundNormal) / std::max(0.2f, w.mountUp.dot(w.groundNormal));  // m/s
  w.load =
      std::max(0.0f, wc.suspensionSpring * compression + wc.suspensionDamper * compressionSpeed);
  body.Push(w, w.mountUp * (w.load * dt));
  w.suspensionImpulse = w.load * dt;
  w.invMassForward = body.InverseMass(w.contactOffset, w.tyreForward);
  w.invMassForwardWithSpin = w.invMassForward + w.radius * w.radius / w.inertia;
  w.invMassSideways = body.InverseMass(w.contactOffset, w.tyreSideways);
  w.invMassNormal = body.InverseMass(w.contactOffset, w.groundNormal);
}

void WheelSolver::HardStop(Wheel& w, BodyStep& body, float dt) {
  // The car may not move further into the ground, and comes back out of it gently when a
  // landing pushed it in.
  const float intoGround =
      (body.VelocityAt(w.contactOffset) - w.groundVelocity).dot(w.groundNormal);  // m/s
  const float lift = std::min(kLiftRate * w.penetration / dt, kMaxLiftSpeed);
  const float summed = std::max(0.0f, w.hardStopImpulse + (lift - intoGround) / w.invMassNormal);
  const btVector3 impulse = w.groundNormal * (summed - w.hardStopImpulse);
  w.hardStopImpulse = summed;
  body.Push(w, impulse);
}

void WheelSolver::BrakedTyre(Wheel& w, BodyStep& body, float brakeLimit) {
  WheelCollider& wc = *w.wheel;
  const btVector3 relative = body.VelocityAt(w.contactOffset) - w.groundVelocity;
  const float alongSpeed = relative.dot(w.tyreForward);    // m/s
  const float acrossSpeed = relative.dot(w.tyreSideways);  // m/s
  const float stopAcross = w.invMassSideways > 0 ? acrossSpeed / w.invMassSideways : 0.0f;

  // First try the wheel held still by its brake: the tyre then works against the car
  // alone, and the brake takes the tyre's pull on the rim.
  float forward = w.forwardImpulse - (w.invMassForward > 0 ? alongSpeed / w.invMassForward : 0.0f);
  float sideways = w.sidewaysImpulse - stopAcross;
  w.ClampToGrip(forward, sideways);
  const float forwardChange = forward - w.forwardImpulse;
  const float needed = w.brakeImpulse + forwardChange * w.radius - wc.spin_ * w.inertia;
  if (std::fabs(needed) <= brakeLimit) {
    w.brakeImpulse = needed;
    wc.spin_ = 0;
    const btVector3 impulse =
        w.tyreForward * forwardChange + w.tyreSideways * (sideways - w.sidewaysImpulse);
    w.forwardImpulse = forward;
    w.sidewaysImpulse = sideways;
    body.Push(w, impulse);
    return;
  }

  // Not enough brake to hold it: the wheel turns with the brake at its full torque, and
  // the tyre hands that torque on to the car. Brake, wheel and car are solved together
  // (the wheel is light against the car; taking them one at a time would leave a braked
  // car creeping).
  const float brake = needed > 0 ? brakeLimit : -brakeLimit;
  const float braked = wc.spin_ + (brake - w.brakeImpulse) / w.inertia;  // rad/s
  float slipForward =
      w.forwardImpulse + (w.radius * braked - alongSpeed) / w.invMassForwardWithSpin;
  float slipSideways = w.sidewaysImpulse - stopAcross;
  w.ClampToGrip(slipForward, slipSideways);
  const float slipChange = slipForward - w.forwardImpulse;
  float spin = braked - slipChange * w.radius / w.inertia;
  // A brake stops a wheel; it never turns it the other way.
  if (spin * wc.spin_ < 0) spin = 0;
  w.brakeImpulse += (spin - wc.spin_) * w.inertia + slipChange * w.radius;
  wc.spin_ = spin;
  const btVector3 impulse =
      w.tyreForward * slipChange + w.tyreSideways * (slipSideways - w.sidewaysImpulse);
  w.forwardImpulse = slipForward;
  w.sidewaysImpulse = slipSideways;
  body.Push(w, impulse);
}

void WheelSolver::RollingTyre(Wheel& w, BodyStep& body) {
  WheelCollider& wc = *w.wheel;
  const btVector3 relative = body.VelocityAt(w.contactOffset) - w.groundVelocity;
  // Stick if the friction ellipse allows it, slide at its edge otherwise.
  const float slipSpeed = relative.dot(w.tyreForward) - wc.spin_ * w.radius;  // m/s
  const float acrossSpeed = relative.dot(w.tyreSideways);                     // m/s
  float forward = w.forwardImpulse -
                  (w.invMassForwardWithSpin > 0 ? slipSpeed / w.invMassForwardWithSpin : 0.0f);
  float sideways =
      w.sidewaysImpulse - (w.invMassSideways > 0 ? acrossSpeed / w.invMassSideways : 0.0f);
  w.ClampToGrip(forward, sideways);
  const float forwardChange = forward - w.forwardImpulse;
  const float sidewaysChange = sideways - w.sidewaysImpulse;
  w.forwardImpulse = forward;
  w.sidewaysImpulse = sideways;
  body.Push(w, w.tyreForward * forwardChange + w.tyreSideways * sidewaysChange);
  wc.spin_ -= forwardChange * w.radius / w.inertia;
}

void WheelSolver::BrakeSpin(Wheel& w, float brakeLimit) {
  if (brakeLimit <= 0) return;
  WheelCollider& wc = *w.wheel;
  const float summed = std::clamp(w.brakeImpulse - wc.spin_ * w.inertia, -brakeLimit, brakeLimit);
  wc.spin_ += (summed - w.brakeImpulse) / w.inertia;
  w.brakeImpulse = summed;
}

void WheelSolver::Report(Wheel& w, const BodyStep& body, bool dynamic, float dt) {
  WheelCollider& wc = *w.wheel;
  wc.length_ = w.length;
  wc.grounded_ = w.grounded;
  wc.spinAngle_ = std::fmod(wc.spinAngle_ + wc.spin_ * dt * Mathf::Rad2Deg, 360.0f);
  if (wc.spinAngle_ < 0) wc.spinAngle_ += 360.0f;
  if (!w.grounded) {
    wc.hit_ = WheelHit{};
    wc.hitCollider_.reset();
    return;
  }
  const btVector3 relative = body.VelocityAt(w.contactOffset) - w.groundVelocity;
  WheelHit& h = wc.hit_;
  h.point = ToKb(w.contactPoint);
  h.normal = ToKb(w.groundNormal);
  h.forwardDir = ToKb(w.tyreForward);
  h.sidewaysDir = ToKb(w.tyreSideways);
  h.force = dynamic ? w.load + w.hardStopImpulse / dt : 0.0f;
  h.forwardSlip = wc.spin_ * w.radius - relative.dot(w.tyreForward);
  h.sidewaysSlip = relative.dot(w.tyreSideways);
  h.collider = nullptr;
  wc.hitCollider_ = Ref<Collider>(w.groundCollider);
  if (w.groundBody && dynamic) {
    w.groundBody->applyImpulse(-w.totalImpulse,
                               w.contactPoint - w.groundBody->getCenterOfMassPosition());
    w.groundBody->activate();
  }
}

}  // namespace kb
