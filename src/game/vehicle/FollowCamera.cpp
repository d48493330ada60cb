#include "game/vehicle/FollowCamera.h"

namespace kb::game {

void FollowCamera::LateUpdate() {
  if (!target) {
    GameObject* player = FindWithTag("Player");
    if (!player) return;
    target = Ref<Transform>(player->transform());
    placed_ = false;
  }
  const Transform& car = *target;
  // Follow the car's heading on the ground, turned smoothly so that a spin does not
  // whip the view round.
  Vector3 fwd = car.forward();
  fwd.y = 0;
  fwd = fwd.sqrMagnitude() > 1e-4f ? fwd.normalized() : Vector3::forward();
  const float dt = time().deltaTime();
  heading_ = placed_ ? Vector3::Lerp(heading_, fwd, Mathf::Clamp01(dt * 4.0f)).normalized() : fwd;
  const Vector3 wanted = car.position() - heading_ * distance + Vector3::up() * height;
  if (!placed_ || Vector3::Distance(transform().position(), wanted) > 40.0f) {
    // First frame, or the car was put somewhere else: jump there.
    transform().setPosition(wanted);
    velocity_ = Vector3::zero();
    placed_ = true;
  } else if (dt > 0) {
    transform().setPosition(
        Vector3::SmoothDamp(transform().position(), wanted, velocity_, smoothTime, dt));
  }
  transform().LookAt(car.position() + heading_ * lookAhead + Vector3::up() * 1.0f);
}

}  // namespace kb::game
