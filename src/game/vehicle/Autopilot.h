#pragma once
// Drives the player's car for tests and demos: it fills the same driver input a player
// does. It chases the fleeing car while a chase is on, and otherwise heads for the first
// active object tagged "CarArrowTarget" (the active checkpoint), following a route along
// the roads when it is given a way to plan one and slowing down for sharp turns. It stands
// on the brakes while a gameplay panel is up or a cutscene has the camera.

#include <functional>
#include <vector>

#include "game/vehicle/ChasePursuit.h"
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
  /// Top speed while chasing the fleeing car, km/h.
  float chaseKmh = 90.0f;
  /// A route point counts as reached within this many metres.
  float reachMetres = 7.0f;

  void Start() override;
  void FixedUpdate() override;

  /// The point it is heading for now (for tests and debugging).
  const Vector3& aim() const { return aim_; }

 private:
  void Replan(const Vector3& from, const Vector3& to);
  /// The game wants the car still: a panel is up or a cutscene has the camera.
  bool MustWait() const;
  /// Brakes to a stop and holds the car there.
  void Hold();
  /// Metres per second along the car's nose (negative when rolling back).
  float ForwardSpeed() const;
  /// Follows the route towards `goal`, at most `topKmh`; fills aim_ and the speed wanted.
  float FollowRoute(const Vector3& pos, const Vector3& goal, float topKmh);
  /// Steers at aim_ and drives at `wantedKmh`, backing off when stuck.
  void Drive(const Vector3& pos, float wantedKmh, const Vector3& goal);

  Ref<CarController> car_;
  Ref<GameObject> target_;
  ChasePursuit chase_;
  std::vector<Vector3> route_;
  size_t next_ = 0;
  Vector3 aim_;
  /// Where the route was last planned to, and when (seconds of game time).
  Vector3 routeGoal_;
  float plannedAt_ = -1000;
  float stuckSeconds_ = 0;
  float reverseSeconds_ = 0;
};

}  // namespace kb::game
