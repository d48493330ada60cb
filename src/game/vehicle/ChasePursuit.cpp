#include "game/vehicle/ChasePursuit.h"

#include <algorithm>

#include "game/missions/CollisionScript.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/physics/physics.h"

namespace kb::game {

namespace {

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

}  // namespace

bool ChasePursuit::Track(const Engine& engine) {
  if (!fleeing_ || !fleeing_->gameObject().activeInHierarchy()) {
    fleeing_ = Ref<CollisionScript>(engine.FindObjectOfType<CollisionScript>());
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

void ChasePursuit::Aim(const Vector3& from, float speedKmh, float topKmh) {
  const Vector3 now = target();
  const float distance = Flat(now - from).magnitude();
  const float fleeingSpeed = mover_ ? mover_->speed : 0.0f;  // m/s
  const float ownSpeed = std::max(speedKmh / 3.6f, 1.0f);
  // Time to get there at the speed the car is closing in with; a slow start guesses far.
  const float closing = std::max(ownSpeed - fleeingSpeed * 0.5f, 4.0f);
  float lead = std::min(distance / closing, maxLeadSeconds);
  close_ = distance < closeMetres;
  if (close_) lead = std::min(lead, 0.6f);
  if (mover_ && !mover_->path().empty())
    aim_ = mover_->path().At(mover_->distanceTravelled() + fleeingSpeed * lead).position;
  else
    aim_ = now;
  wantedKmh_ = close_ ? fleeingSpeed * 3.6f + closingKmh : topKmh;
}

}  // namespace kb::game
