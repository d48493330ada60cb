#include "game/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

namespace kb::game {

void Autopilot::Start() {
  car_ = Ref<CarController>(gameObject().GetComponent<CarController>());
  if (!car_) {
    log::Error("Autopilot on '" + gameObject().name() +
               "' needs a CarController on the same object");
    setEnabled(false);
    return;
  }
  car_->playerControlled = false;
}

void Autopilot::Replan(const Vector3& from, const Vector3& to) {
  route_ = planRoute ? planRoute(from, to) : std::vector<Vector3>{};
  if (route_.empty() || Vector3::Distance(route_.back(), to) > 0.5f) route_.push_back(to);
  next_ = 0;
}

void Autopilot::FixedUpdate() {
  if (!car_) return;
  DriverInput in;
  const Vector3 pos = transform().position();

  GameObject* goal = target_.get();
  if (!goal || !goal->activeInHierarchy()) {
    goal = FindWithTag("CarArrowTarget");
    target_ = Ref<GameObject>(goal);
    if (goal) Replan(pos, goal->transform().position());
  }
  if (!goal) {
    // Nothing to drive to: stand still.
    in.brake = car_->speedKmh() > 1 ? 1.0f : 0.0f;
    in.handbrake = car_->speedKmh() < 1;
    car_->input = in;
    return;
  }

  // Move along the route: skip points already reached (on the flat).
  auto flat = [](Vector3 v) { return Vector3{v.x, 0, v.z}; };
  while (next_ + 1 < route_.size() &&
         Vector3::Distance(flat(route_[next_]), flat(pos)) < reachMetres)
    ++next_;
  aim_ = route_[next_];

  const Vector3 toAim = flat(aim_ - pos);
  const Vector3 fwd = flat(transform().forward()).normalized();
  const Vector3 dir = toAim.normalized();
  float angle = Vector3::Angle(fwd, dir);                              // degrees, 0..180
  float side = Vector3::Dot(Vector3::Cross(fwd, dir), Vector3::up());  // > 0: aim is to the right
  const float dt = time().fixedDeltaTime();

  // Recover when stuck against something: back off for a moment, steering the other way.
  const float speed = car_->speedKmh();
  if (reverseSeconds_ > 0) {
    reverseSeconds_ -= dt;
    in.brake = 1.0f;  // held at a standstill it selects reverse
    in.steer = side > 0 ? -1.0f : 1.0f;
    car_->input = in;
    return;
  }
  stuckSeconds_ = speed < 2.0f ? stuckSeconds_ + dt : 0.0f;
  if (stuckSeconds_ > 2.5f) {
    stuckSeconds_ = 0;
    reverseSeconds_ = 1.5f;
    Replan(pos, goal->transform().position());
  }

  in.steer = std::clamp((side >= 0 ? 1.0f : -1.0f) * angle / 35.0f, -1.0f, 1.0f);
  // Slow down when the next point needs a big turn or is close ahead of a turn.
  float turn = angle;
  if (next_ + 1 < route_.size()) {
    Vector3 after = flat(route_[next_ + 1] - aim_).normalized();
    float bend = Vector3::Angle(dir, after);
    float near = Mathf::InverseLerp(40.0f, 10.0f, toAim.magnitude());
    turn = std::max(turn, bend * near);
  }
  float wanted = Mathf::Lerp(cruiseKmh, cornerKmh, Mathf::InverseLerp(15.0f, 75.0f, turn));
  if (angle > 100) wanted = cornerKmh * 0.6f;
  if (speed < wanted - 3) {
    in.throttle = std::clamp((wanted - speed) / 15.0f, 0.35f, 1.0f);
  } else if (speed > wanted + 4) {
    in.brake = std::clamp((speed - wanted) / 20.0f, 0.2f, 1.0f);
  }
  car_->input = in;
}

}  // namespace kb::game
