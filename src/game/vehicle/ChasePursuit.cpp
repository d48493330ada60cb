#include "game/vehicle/ChasePursuit.h"

#include <algorithm>
#include <cmath>

#include "game/missions/CollisionScript.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/physics/physics.h"

namespace kb::game {

namespace {

// Ramming: it steers at where the car will be by the time it closes the gap at this speed
// (m/s), looking at most this far ahead (seconds).
constexpr float kRamClosingMetresPerSecond = 10.0f;
constexpr float kRamMostLeadSeconds = 0.6f;
// Planning: the car's route is searched for a meeting point in steps of this (seconds).
constexpr float kPlanStepSeconds = 1.0f;
// With no fleeing car about, how often the scene is searched for one (seconds).
constexpr double kSearchEverySeconds = 0.25;

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

}  // namespace

bool ChasePursuit::Track(const Engine& engine) {
  if (!fleeing_ || !fleeing_->gameObject().activeInHierarchy()) {
    // Without a chase the whole scene would be searched every step: a chase that starts
    // is seen within a fraction of a second (its countdown takes longer).
    const double now = engine.time().timeAsDouble();
    if (searchedAt_ >= 0 && now >= searchedAt_ && now - searchedAt_ < kSearchEverySeconds)
      return false;
    fleeing_ = Ref<CollisionScript>(engine.FindObjectOfType<CollisionScript>());
    searchedAt_ = fleeing_ ? -1 : now;
    mover_ = fleeing_ ? Ref<WaypointMover>(fleeing_->gameObject().GetComponent<WaypointMover>())
                      : Ref<WaypointMover>();
  }
  if (!fleeing_) return false;
  // Caught: the car has its own body now and no longer runs its route.
  if (fleeing_->gameObject().GetComponent<Rigidbody>()) return false;
  return !mover_ || !mover_->stopped();
}

Vector3 ChasePursuit::target() const {
  return fleeing_ ? fleeing_->transform().position() : Vector3{};
}

Vector3 ChasePursuit::Ahead(float seconds) const {
  if (!mover_ || mover_->path().empty()) return target();
  return mover_->path().At(mover_->distanceTravelled() + mover_->speed * seconds).position;
}

void ChasePursuit::Plan(const Vector3& from, const RouteLength& length) {
  // The earliest moment the car is somewhere the player's car can be by then.
  for (float t = 0; t <= horizonSeconds; t += kPlanStepSeconds) {
    const Vector3 p = Ahead(t);
    const float way = length ? length(from, p) : Flat(p - from).magnitude();
    if (way / travelSpeed + travelMargin <= t) {
      meet_ = p;
      return;
    }
  }
  meet_ = Ahead(horizonSeconds);
}

Vector3 ChasePursuit::ram(const Vector3& from) const {
  const float distance = Flat(target() - from).magnitude();
  return Ahead(std::min(distance / kRamClosingMetresPerSecond, kRamMostLeadSeconds));
}

float ChasePursuit::closingSpeedKmh() const {
  return (mover_ ? mover_->speed * 3.6f : 0.0f) + closingKmh;
}

bool ChasePursuit::close(const Vector3& from) const {
  return Flat(target() - from).magnitude() < closeMetres;
}

}  // namespace kb::game
