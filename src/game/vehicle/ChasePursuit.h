#pragma once
// How the autopilot catches the fleeing car of a chase: it finds the car while it is loose
// on its route, guesses where the car will be by the time the player's car gets there
// (along the car's own route, so the guess turns the corners with it) and says how fast to
// close in. Far off, the autopilot drives along the roads to that point; close behind, it
// steers straight at the car and rams it.

#include "platform/math/math.h"
#include "platform/scene/scene.h"

namespace kb {
class WaypointMover;
}

namespace kb::game {

class CollisionScript;

class ChasePursuit {
 public:
  /// Closer than this (metres), the autopilot leaves the road route and goes straight at
  /// the car.
  float closeMetres = 30.0f;
  /// How much faster than the fleeing car it closes in from close behind, km/h.
  float closingKmh = 25.0f;
  /// The furthest ahead it guesses, seconds.
  float maxLeadSeconds = 2.5f;

  /// Looks for a fleeing car that is loose on its route (active and not yet caught).
  /// False when there is none: no chase is running, or the car has been caught.
  bool Track(const Engine& engine);
  /// Where to aim from `from`, a car moving at `speedKmh`, and how fast to go there
  /// (km/h; at most `topKmh` while far away).
  void Aim(const Vector3& from, float speedKmh, float topKmh);

  /// The point to head for.
  const Vector3& aim() const { return aim_; }
  /// The speed to drive at, km/h.
  float wantedKmh() const { return wantedKmh_; }
  /// Close enough to go straight at the car rather than along the roads.
  bool close() const { return close_; }
  /// The fleeing car's position now.
  Vector3 target() const;

 private:
  Ref<CollisionScript> fleeing_;
  Ref<WaypointMover> mover_;
  Vector3 aim_;
  float wantedKmh_ = 0;
  bool close_ = false;
};

}  // namespace kb::game
