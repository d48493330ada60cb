#pragma once
// Drives the player's car for tests and demos: it fills the same driver input a player
// does. It chases the fleeing car while a chase is on; otherwise it heads for the first
// active object tagged "CarArrowTarget" (the active checkpoint), or parks in the bay a
// pick-and-drop job waits at. In free drive with no job running it drives into a job
// starter (the one named by `job`, or the nearest), stops and takes the offer, once. It
// follows a route along the roads when it is given a way to plan one, slows down for sharp
// turns and stands on the brakes while a gameplay panel is up or a cutscene has the camera.

#include <functional>
#include <string>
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
  float cruiseKmh = 70.0f;
  /// Slowest speed in tight turns, km/h.
  float cornerKmh = 25.0f;
  /// Top speed while chasing the fleeing car, km/h.
  float chaseKmh = 90.0f;
  /// A route point counts as reached within this many metres.
  float reachMetres = 7.0f;
  /// Layers of the other road users it keeps its distance to, slowing and waiting behind
  /// them (0: it sees none).
  int roadUsers = 0;
  /// The free-drive job to take: one of FreeDriveJobs::Names(); empty: the nearest.
  std::string job;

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
  /// Metres along the way it would plan from one point to another.
  float RouteLength(const Vector3& from, const Vector3& to) const;
  /// Metres per second along the car's nose (negative when rolling back).
  float ForwardSpeed() const;
  /// Follows the route towards `goal`, at most `topKmh`; fills aim_ and the speed wanted.
  float FollowRoute(const Vector3& pos, const Vector3& goal, float topKmh);
  /// Metres to the nearest road user ahead (within `look` metres), or INFINITY.
  float ClearAhead(const Vector3& pos, const Vector3& fwd, float look) const;
  /// Steers at aim_ and drives at `wantedKmh`, backing off when stuck.
  void Drive(const Vector3& pos, float wantedKmh, const Vector3& goal);
  /// Heads for `goal` (planning a route when it is a new one) and comes to rest on it;
  /// true once the car stands there.
  bool Arrive(const Vector3& pos, GameObject& goal);
  /// Drives to the job starter to take, and takes its offer there.
  void TakeJob(const Vector3& pos);

  Ref<CarController> car_;
  /// The object it is driving to.
  Ref<GameObject> target_;
  /// A free-drive job has been taken: it does not look for another.
  bool jobTaken_ = false;
  ChasePursuit chase_;
  std::vector<Vector3> route_;
  size_t next_ = 0;
  Vector3 aim_;
  /// Where the route was last planned to, and when (seconds of game time).
  Vector3 routeGoal_;
  float plannedAt_ = -1000;
  /// Closer than this to where it stops, it stops (metres).
  float arriveMetres_ = 1.0f;
  float stuckSeconds_ = 0;
  /// Seconds it has stood behind another road user.
  float waitSeconds_ = 0;
  float reverseSeconds_ = 0;
};

}  // namespace kb::game
