#pragma once
// Moves its object along a route at a steady speed, rounding the corners, facing the way
// it goes. It moves the object by its transform, once per physics step: colliders on the
// object (with no Rigidbody) are then moved kinematically by the physics and push what
// they meet. Stop() ends the route following for good, so that a body added afterwards
// moves the object by physics alone.

#include <vector>

#include "platform/math/math.h"
#include "platform/packages/waypoints/waypoint_path.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {

class Transform;

class WaypointMover : public Behaviour {
  KB_BEHAVIOUR(WaypointMover)

 public:
  // Scene data, read when the mover starts (and by Restart).
  /// The route as world positions; used when `waypoints` is empty.
  std::vector<Vector3> points;
  /// The route as transforms, at their world positions when read.
  std::vector<Ref<Transform>> waypoints;
  /// Back to the first point after the last and round again, or stop at the last.
  bool loop = true;
  /// Metres per second along the route, >= 0.
  float speed = 10;
  /// Radius of the arcs that round the corners, metres; 0 turns sharply at each point.
  float turnRadius = 5;
  /// Turns the object so that its forward points along the route.
  bool faceTravelDirection = true;

  /// Ends the route following for good: the object is never moved by the mover again.
  void Stop();
  bool stopped() const { return stopped_; }
  /// An open route has been driven to its last point.
  bool finished() const { return finished_; }
  /// Rebuilds the route from the scene data and puts the object at its start (not after
  /// Stop()).
  void Restart();

  const WaypointPath& path() const { return path_; }
  /// Metres driven since the start, all laps together.
  float distanceTravelled() const { return static_cast<float>(travelled_); }
  /// Index into path().points() of the point the mover heads for next (the last point
  /// once an open route is finished).
  int targetIndex() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Place();
  WaypointPath path_;
  double travelled_ = 0;  // metres; double so that long runs keep centimetres
  bool stopped_ = false;
  bool finished_ = false;
};

}  // namespace kb
