#include "game/missions/CarArrow.h"

#include "game/core/tags.h"

namespace kb::game {

namespace {

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

}  // namespace

void CarArrow::Start() {
  target = Ref<GameObject>(FindWithTag(tag::kCarArrowTarget));
}

Vector3 CarArrow::AlongRoute() const {
  // From the car's own position onto the route, then along it.
  Vector3 at = transform().position();
  float left = lookAhead;
  for (const Vector3& p : route_) {
    const float leg = Flat(p - at).magnitude();
    if (leg >= left) return at + (p - at) * (left / leg);
    left -= leg;
    at = p;
  }
  return at;
}

void CarArrow::Update() {
  if (!target || !target->activeInHierarchy()) {
    target = Ref<GameObject>(FindWithTag(tag::kCarArrowTarget));
    return;
  }
  const Vector3 goal = target->transform().position();
  if (!planRoute) {
    aim_ = goal;
    transform().LookAt(aim_, Vector3::up());
    return;
  }
  const float now = time().time();
  if (routeTarget_ != target.get() || now - plannedAt_ >= replanSeconds) {
    route_ = planRoute(transform().position(), goal);
    route_.push_back(goal);
    routeTarget_ = target.get();
    plannedAt_ = now;
  }
  aim_ = AlongRoute();
  aim_.y = transform().position().y;  // level, so that it reads from behind
  if (Flat(aim_ - transform().position()).sqrMagnitude() > 1e-4f)
    transform().LookAt(aim_, Vector3::up());
}

}  // namespace kb::game
