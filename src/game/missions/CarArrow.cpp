/*
 * Turns an arrow toward a tagged target, either directly or, when a planner is set, toward a point
 * further along a planned route. Update finds the target, refreshes the stored route when due and
 * asks AlongRoute for the aim. Route distances are measured on the flat, ignoring height.
 */
#include "game/missions/CarArrow.h"

#include <cmath>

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
  // From the point of the route nearest the arrow (the car moves on between two plans),
  // then along it.
  const Vector3 here = transform().position();
  if (route_.size() < 2) return route_.empty() ? here : route_.back();
  size_t seg = 0;
  float t = 0, best = INFINITY;
  for (size_t i = 0; i + 1 < route_.size(); ++i) {
    const Vector3 a = Flat(route_[i]), ab = Flat(route_[i + 1]) - a;
    const float len2 = ab.sqrMagnitude();
    // The nearest point's share of this leg, held within its ends; a leg of zero length takes 0 to
    // avoid dividing by zero.
    const float u = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(Flat(here) - a, ab) / len2) : 0;
    const float d = (Flat(here) - (a + ab * u)).sqrMagnitude();
    if (d < best) {
      best = d;
      seg = i;
      t = u;
    }
  }
  Vector3 at = Vector3::Lerp(route_[seg], route_[seg + 1], t);
  // With 10 to go, 4 left on this leg and 20 on the next, 6 remain after the first and the aim
  // lies 6 / 20 = 0.3 along the second. A shorter route yields its last point.
  float left = lookAhead;
  for (size_t i = seg + 1; i < route_.size(); ++i) {
    const float leg = Flat(route_[i] - at).magnitude();
    if (leg >= left) return at + (route_[i] - at) * (left / leg);
    left -= leg;
    at = route_[i];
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
  // A new target replans at once; otherwise the route is reused until replanSeconds have passed.
  if (routeTarget_ != target.get() || now - plannedAt_ >= replanSeconds) {
    route_ = planRoute(transform().position(), goal);
    // Ends the route at the target and keeps it from being empty, even if the planner returns no
    // points.
    route_.push_back(goal);
    routeTarget_ = target.get();
    plannedAt_ = now;
  }
  aim_ = AlongRoute();
  aim_.y = transform().position().y;  // level, so that it reads from behind
  // Within 0.01 units on the flat there is hardly a direction to face, so the arrow keeps its
  // heading.
  if (Flat(aim_ - transform().position()).sqrMagnitude() > 1e-4f)
    transform().LookAt(aim_, Vector3::up());
}

}  // namespace kb::game
