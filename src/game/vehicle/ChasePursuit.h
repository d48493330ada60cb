#pragma once
// How the autopilot catches the fleeing car of a chase: it finds the car while it is loose
// on its route and heads for the place on that route where it can be first, the earliest
// point the car will reach no sooner than the player's car can drive there along the
// roads. Far off, the autopilot drives along the roads to that point and waits there if
// it is early; close to the car, it steers straight at it and rams it.

#include <functional>

#include "platform/math/math.h"
#include "platform/scene/scene.h"

namespace kb {
class WaypointMover;
}

namespace kb::game {

class CollisionScript;

class ChasePursuit {
 public:
  /// Metres along the roads from one point to another (INFINITY: no way there).
  using RouteLength = std::function<float(const Vector3& from, const Vector3& to)>;

  /// Closer than this to the car (metres), the autopilot goes straight at it.
  float closeMetres = 30.0f;
  /// How much faster than the fleeing car it closes in from close by, km/h.
  float closingKmh = 25.0f;
  /// The average speed it reckons with to get somewhere along the roads, m/s, and the
  /// seconds it adds for getting going.
  float travelSpeed = 15.0f;
  float travelMargin = 3.0f;
  /// The furthest ahead on the car's route it looks for a meeting point, seconds.
  float horizonSeconds = 60.0f;

  /// Looks for a fleeing car that is loose on its route (active and not yet caught).
  /// False when there is none: no chase is running, or the car has been caught.
  bool Track(const Engine& engine);
  /// Works out where to meet the car from `from`; `length` measures the way there.
  void Plan(const Vector3& from, const RouteLength& length);

  /// The meeting point on the car's route.
  const Vector3& meet() const { return meet_; }
  /// The point to steer at from close by: where the car will be a moment from now.
  Vector3 ram(const Vector3& from) const;
  /// The speed to close in at from close by, km/h.
  float closingSpeedKmh() const;
  /// Close enough to go straight at the car rather than along the roads.
  bool close(const Vector3& from) const;
  /// The fleeing car's position now.
  Vector3 target() const;

 private:
  /// Where the car will be `seconds` from now.
  Vector3 Ahead(float seconds) const;

  Ref<CollisionScript> fleeing_;
  Ref<WaypointMover> mover_;
  Vector3 meet_;
  double searchedAt_ = -1;  // game time of the last search that found no fleeing car
};

}  // namespace kb::game
