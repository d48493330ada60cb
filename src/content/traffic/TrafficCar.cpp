#include "content/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/transform.h"

namespace kb::content {

namespace {
/// m/s² the shove dies down at (tyres scrubbing sideways).
constexpr float kScrub = 7.0f;
/// The most a blow moves the car, metres; it stays on the road.
constexpr float kMaxOffset = 2.0f;
/// m/s the shove and spin ease back at once the car drives on.
constexpr float kReturn = 1.2f;
}  // namespace

void TrafficCar::OnCollisionEnter(const Collision& collision) {
  // Only a moving body knocks it (the player's car); walls and parked cars do not.
  if (!collision.rigidbody) return;
  Vector3 v = collision.relativeVelocity;
  v.y = 0;
  if (v.magnitude() < 1.0f) return;
  Knock(v);
}

void TrafficCar::Knock(const Vector3& blow) {
  Vector3 v{blow.x, 0, blow.z};
  const float m = std::min(v.magnitude() * knockShare, 6.0f);
  if (m <= 0) return;
  offsetSpeed = v.normalized() * m;
  // The spin turns with the blow's side (left or right of the car's nose).
  const Vector3 right = transform().right();
  spinSpeed = (Vector3::Dot(v, right) >= 0 ? -1.0f : 1.0f) * m * 9.0f;
  standing = standSeconds;
  speed = 0;
  knocks++;
}

void TrafficCar::RollWheels(float metres) {
  if (wheelRadius <= 0) return;
  wheelTurn = std::fmod(wheelTurn + metres / wheelRadius * Mathf::Rad2Deg, 360.0f);
  const Quaternion turn = Quaternion::Euler(wheelTurn, 0, 0);
  for (const Ref<Transform>& w : wheels)
    if (w) w->setLocalRotation(turn);
}

bool TrafficCar::Settle(float dt) {
  if (standing > 0) {
    standing -= dt;
    offset += offsetSpeed * dt;
    if (offset.magnitude() > kMaxOffset) offset = offset.normalized() * kMaxOffset;
    spin += spinSpeed * dt;
    spin = std::clamp(spin, -35.0f, 35.0f);
    const float slow = kScrub * dt;
    const float os = offsetSpeed.magnitude();
    offsetSpeed = os > slow ? offsetSpeed * ((os - slow) / os) : Vector3::zero();
    spinSpeed =
        std::fabs(spinSpeed) > slow * 9 ? spinSpeed - std::copysign(slow * 9, spinSpeed) : 0.0f;
    return true;
  }
  // Back onto its way while driving on.
  const float om = offset.magnitude();
  offset = om > kReturn * dt ? offset * ((om - kReturn * dt) / om) : Vector3::zero();
  const float back = kReturn * 12 * dt;
  spin = std::fabs(spin) > back ? spin - std::copysign(back, spin) : 0.0f;
  return false;
}

}  // namespace kb::content
