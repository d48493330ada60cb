#include "platform/physics/backend/wheel_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/backend/proxy.h"
#include "platform/physics/wheel_collider.h"

namespace kb {

namespace {

constexpr int kPasses = 10;
/// Share of a wheel's depth in the ground taken back per step, and the fastest lift.
constexpr float kLiftRate = 0.2f;
constexpr float kMaxLiftSpeed = 2.0f;

struct WheelState {
  WheelCollider* wc = nullptr;
  bool grounded = false;
  bool bottomed = false;  // the ground is closer than full compression allows
  float penetration = 0;  // by how much, metres
  float length = 0;       // suspension length, metres
  float inertia = 1;      // spin inertia, kg·m²
  float radius = 0.35f;
  float load = 0;  // spring + damper, newtons
  btVector3 up, f, s, n, point, r;
  btVector3 groundVel{0, 0, 0};
  btRigidBody* ground = nullptr;  // dynamic ground body, for the reaction
  Collider* collider = nullptr;
  float normalImpulse = 0;  // load x dt
  // Inverse effective masses: along (car only, and car plus wheel spin), across, up.
  float kb = 0, kx = 0, ky = 0, kn = 0;
  float accX = 0, accY = 0, accN = 0, accB = 0;  // accumulated impulses of this step
  btVector3 totalImpulse{0, 0, 0};
};

btVector3 Rotate(const Quaternion& q, const btVector3& v) {
  return ToBt(q * ToKb(v));
}

}  // namespace

void WheelSolver::Solve(Proxy& p, btCollisionWorld& world, float dt) {
  if (p.wheels.empty() || !p.object || dt <= 0) return;
  btRigidBody& body = *p.object;
  const bool dynamic = p.motion == Proxy::Motion::Dynamic;

  const btVector3 v0 = body.getLinearVelocity();
  const btVector3 w0 = body.getAngularVelocity();
  const btScalar invMass = body.getInvMass();
  const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
  const btVector3 linF = body.getLinearFactor();
  const btVector3 angF = body.getAngularFactor();
  const btVector3 com = body.getCenterOfMassPosition();
  // What the step adds by itself: gravity and the pushes already applied.
  btVector3 vExtra(0, 0, 0), wExtra(0, 0, 0);
  if (dynamic) {
    vExtra = (body.getTotalForce() * invMass + body.getGravity() * linF) * dt;
    wExtra = (invI * body.getTotalTorque()) * dt;
  }
  btVector3 dv(0, 0, 0), dw(0, 0, 0);  // what the wheels add

  auto velocityAt = [&](const btVector3& r) {
    return v0 + vExtra + dv + (w0 + wExtra + dw).cross(r);
  };
  auto push = [&](const btVector3& impulse, const btVector3& r) {
    dv += impulse * linF * invMass;
    dw += (invI * r.cross(impulse * linF)) * angF;
  };
  auto inverseMass = [&](const btVector3& r, const btVector3& d) {
    const btVector3 dl = d * linF;
    return invMass * dl.dot(d) + ((invI * r.cross(dl)) * angF).cross(r).dot(d);
  };

  std::vector<WheelState> ws(p.wheels.size());
  for (size_t i = 0; i < p.wheels.size(); ++i) {
    WheelState& st = ws[i];
    WheelCollider& wc = *p.wheels[i];
    st.wc = &wc;
    const Transform& t = wc.transform();
    const float travel = std::max(0.0f, wc.suspensionDistance);
    st.radius = std::max(0.01f, wc.radius);
    st.inertia = std::max(1e-3f, 0.5f * std::max(0.1f, wc.mass) * st.radius * st.radius);
    st.up = ToBt(t.up());
    const btVector3 mount = ToBt(t.TransformPoint(wc.center()));
    const btVector3 wheelFwd =
        Rotate(Quaternion::AngleAxis(wc.steerAngle, t.up()), ToBt(t.forward()));
    st.length = travel;

    // The probe starts one radius above the mount, so that a wheel pushed into the ground
    // (a hard landing) still finds it and the hard stop lifts the car back out.
    const btVector3 from = mount + st.up * st.radius;
    const float reach = travel + 2.0f * st.radius;
    const btVector3 to = from - st.up * reach;
    ColliderRayCallback ray(from, to);
    ray.ignore = &body;
    world.rayTest(from, to, ray);
    if (ray.hasHit() && ray.collider) {
      const float dist = ray.m_closestHitFraction * reach - st.radius;  // from the mount
      st.grounded = true;
      st.collider = ray.collider;
      st.point = from.lerp(to, ray.m_closestHitFraction);
      st.n = ray.normal.length2() > 1e-12f ? ray.normal.normalized() : st.up;
      st.length = std::clamp(dist - st.radius, 0.0f, travel);
      st.penetration = std::max(0.0f, st.radius - dist);
      st.bottomed = dist - st.radius <= 0.0f;
      st.r = st.point - com;
      if (const btRigidBody* g = btRigidBody::upcast(ray.m_collisionObject)) {
        st.groundVel = g->getVelocityInLocalPoint(st.point - g->getCenterOfMassPosition());
        if (!g->isStaticOrKinematicObject()) st.ground = const_cast<btRigidBody*>(g);
      }
      // Tyre frame on the ground plane.
      btVector3 f = wheelFwd - st.n * wheelFwd.dot(st.n);
      if (f.length2() < 1e-8f) f = st.n.cross(ToBt(t.right()));
      st.f = f.normalized();
      st.s = st.n.cross(st.f).normalized();
    }

    // Spin: motor and hub drag.
    wc.spin_ += wc.motorTorque * dt / st.inertia;
    wc.spin_ /= 1.0f + std::max(0.0f, wc.wheelDampingRate) * dt / st.inertia;

    if (!st.grounded || !dynamic) continue;
    // Spring and damper, from the motion at the start of the step. The strut shortens as
    // fast as the car comes down onto the ground, measured along the ground's normal (a
    // car sliding sideways with a little roll is not extending its springs).
    const float compression = travel - st.length;
    const btVector3 rel = v0 + w0.cross(st.r) - st.groundVel;
    const float compressionSpeed = -rel.dot(st.n) / std::max(0.2f, st.up.dot(st.n));
    st.load =
        std::max(0.0f, wc.suspensionSpring * compression + wc.suspensionDamper * compressionSpeed);
    const btVector3 j = st.up * (st.load * dt);
    push(j, st.r);
    st.totalImpulse += j;
    st.normalImpulse = st.load * dt;
    st.kb = inverseMass(st.r, st.f);
    st.kx = st.kb + st.radius * st.radius / st.inertia;
    st.ky = inverseMass(st.r, st.s);
    st.kn = inverseMass(st.r, st.n);
  }

  // Keeps an accumulated tyre impulse inside the friction ellipse.
  auto clampToGrip = [](const WheelState& st, const WheelCollider& wc, float& nx, float& ny) {
    const float normalImpulse = std::max(0.0f, st.normalImpulse + st.accN);
    const float limX = std::max(0.0f, wc.forwardGrip) * normalImpulse;
    const float limY = std::max(0.0f, wc.sidewaysGrip) * normalImpulse;
    if (limX <= 0 || limY <= 0) {
      nx = ny = 0;
      return;
    }
    const float e = (nx / limX) * (nx / limX) + (ny / limY) * (ny / limY);
    if (e > 1.0f) {
      const float k = 1.0f / std::sqrt(e);
      nx *= k;
      ny *= k;
    }
  };

  for (int pass = 0; pass < kPasses; ++pass) {
    for (WheelState& st : ws) {
      WheelCollider& wc = *st.wc;
      const float brake = std::max(0.0f, wc.brakeTorque) * dt;
      if (!st.grounded || !dynamic) {
        // In the air the brake only stops the spin.
        if (brake > 0) {
          const float acc = std::clamp(st.accB - wc.spin_ * st.inertia, -brake, brake);
          wc.spin_ += (acc - st.accB) / st.inertia;
          st.accB = acc;
        }
        continue;
      }
      // Hard stop at full compression: the car may not move further into the ground, and
      // comes back out of it gently when a landing pushed it in.
      if (st.bottomed && st.kn > 0) {
        const float un = (velocityAt(st.r) - st.groundVel).dot(st.n);
        const float lift = std::min(kLiftRate * st.penetration / dt, kMaxLiftSpeed);
        const float acc = std::max(0.0f, st.accN + (lift - un) / st.kn);
        const btVector3 j = st.n * (acc - st.accN);
        st.accN = acc;
        push(j, st.r);
        st.totalImpulse += j;
      }
      const btVector3 rel = velocityAt(st.r) - st.groundVel;
      const float ub = rel.dot(st.f), uy = rel.dot(st.s);
      bool held = false;
      if (brake > 0) {
        // First try the wheel held still by its brake: the tyre then works against the
        // car alone, and the brake takes the tyre's pull on the rim.
        float nx = st.accX - (st.kb > 0 ? ub / st.kb : 0.0f);
        float ny = st.accY - (st.ky > 0 ? uy / st.ky : 0.0f);
        clampToGrip(st, wc, nx, ny);
        const float dx = nx - st.accX;
        const float needed = st.accB + dx * st.radius - wc.spin_ * st.inertia;
        if (std::fabs(needed) <= brake) {
          st.accB = needed;
          wc.spin_ = 0;
          const btVector3 j = st.f * dx + st.s * (ny - st.accY);
          st.accX = nx;
          st.accY = ny;
          push(j, st.r);
          st.totalImpulse += j;
          held = true;
        } else {
          // Not enough brake to hold it: the wheel turns with the brake at its full torque,
          // and the tyre hands that torque on to the car. Brake, wheel and car are solved
          // together (the wheel is light against the car; taking them one at a time would
          // leave a braked car creeping).
          const float b = needed > 0 ? brake : -brake;
          const float spinBrake = wc.spin_ + (b - st.accB) / st.inertia;
          float nxs = st.accX + (st.radius * spinBrake - ub) / st.kx;
          float nys = st.accY - (st.ky > 0 ? uy / st.ky : 0.0f);
          clampToGrip(st, wc, nxs, nys);
          const float dxs = nxs - st.accX;
          float spin = spinBrake - dxs * st.radius / st.inertia;
          // A brake stops a wheel; it never turns it the other way.
          if (spin * wc.spin_ < 0) spin = 0;
          st.accB += (spin - wc.spin_) * st.inertia + dxs * st.radius;
          wc.spin_ = spin;
          const btVector3 j = st.f * dxs + st.s * (nys - st.accY);
          st.accX = nxs;
          st.accY = nys;
          push(j, st.r);
          st.totalImpulse += j;
          held = true;
        }
      }
      if (held) continue;
      // Turning wheel: stick if the friction ellipse allows it, slide at its edge otherwise.
      const float ux = ub - wc.spin_ * st.radius;
      float nx = st.accX - (st.kx > 0 ? ux / st.kx : 0.0f);
      float ny = st.accY - (st.ky > 0 ? uy / st.ky : 0.0f);
      clampToGrip(st, wc, nx, ny);
      const float dx = nx - st.accX, dy = ny - st.accY;
      st.accX = nx;
      st.accY = ny;
      const btVector3 j = st.f * dx + st.s * dy;
      push(j, st.r);
      st.totalImpulse += j;
      wc.spin_ -= dx * st.radius / st.inertia;
    }
  }

  if (dynamic) {
    body.setLinearVelocity(v0 + dv);
    body.setAngularVelocity(w0 + dw);
  }

  for (WheelState& st : ws) {
    WheelCollider& wc = *st.wc;
    wc.length_ = st.length;
    wc.grounded_ = st.grounded;
    wc.spinAngle_ = std::fmod(wc.spinAngle_ + wc.spin_ * dt * Mathf::Rad2Deg, 360.0f);
    if (wc.spinAngle_ < 0) wc.spinAngle_ += 360.0f;
    if (!st.grounded) {
      wc.hit_ = WheelHit{};
      wc.hitCollider_.reset();
      continue;
    }
    const btVector3 rel = velocityAt(st.r) - st.groundVel;
    WheelHit& h = wc.hit_;
    h.point = ToKb(st.point);
    h.normal = ToKb(st.n);
    h.forwardDir = ToKb(st.f);
    h.sidewaysDir = ToKb(st.s);
    h.force = dynamic ? st.load + st.accN / dt : 0.0f;
    h.forwardSlip = wc.spin_ * st.radius - rel.dot(st.f);
    h.sidewaysSlip = rel.dot(st.s);
    h.collider = nullptr;
    wc.hitCollider_ = Ref<Collider>(st.collider);
    if (st.ground && dynamic) {
      st.ground->applyImpulse(-st.totalImpulse, st.point - st.ground->getCenterOfMassPosition());
      st.ground->activate();
    }
  }
}

}  // namespace kb
