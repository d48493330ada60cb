#pragma once
// Drives the player's car to the current objective for tests and demos: it fills the same
// driver input a player does. It heads for the first active object tagged
// "CarArrowTarget" (the active checkpoint), following a route along the roads when it is
// given a way to plan one, and slows down for sharp turns.

#include <functional>
#include <vector>

#include "platform/packages/vehicle/vehicle.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class Autopilot : public Behaviour {
  KB_BEHAVIOUR(Autopilot)

 public:
  /// Plans a route of points from one place to another (along the roads); unset: straight.
  std::function<std::vector<Vector3>(const Vector3& from, const Vector3& to)> planRoute;
  /// Cruising speed, km/h.
  float cruiseKmh = 55.0f;
  /// Slowest speed in tight turns, km/h.
  float cornerKmh = 22.0f;
  /// A route point counts as reached within this many metres.
  float reachMetres = 7.0f;

  void Start() override;
  void FixedUpdate() override;

  /// The point it is heading for now (for tests and debugging).
  const Vector3& aim() const { return aim_; }

 private:
  void Replan(const Vector3& from, const Vector3& to);

  Ref<CarController> car_;
  Ref<GameObject> target_;
  std::vector<Vector3> route_;
  size_t next_ = 0;
  Vector3 aim_;
  float stuckSeconds_ = 0;
  float reverseSeconds_ = 0;
};

}  // namespace kb::game
