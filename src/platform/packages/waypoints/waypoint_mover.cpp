/*
 * Drives an object along a WaypointPath by one growing distance: FixedUpdate adds to it, Place
 * turns it into a pose. Restart builds the path and resets the distance; after Stop it does
 * nothing.
 */
#include "platform/packages/waypoints/waypoint_mover.h"

#include <cmath>
#include <string>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace kb {

void WaypointMover::Start() {
  Restart();
}

void WaypointMover::Restart() {
  if (stopped_) return;
  std::vector<Vector3> route;
  if (!waypoints.empty()) {
    // References that are no longer alive are left out, and the route closes up over them.
    for (const Ref<Transform>& t : waypoints)
      if (t) route.push_back(t->position());
  } else {
    route = points;
  }
  path_ = WaypointPath(route, loop, turnRadius);
  travelled_ = 0;
  finished_ = false;
  if (path_.empty()) {
    log::Error("WaypointMover on '" + gameObject().name() +
               "': the route needs at least two different points; the object stays where it is");
    return;
  }
  Place();
}

void WaypointMover::Stop() {
  stopped_ = true;
}

int WaypointMover::targetIndex() const {
  const int n = static_cast<int>(path_.points().size());
  if (n == 0) return 0;
  if (finished_) return n - 1;
  const float lap =
      static_cast<float>(path_.loop() ? std::fmod(travelled_, path_.length()) : travelled_);
  // On a loop point 0 is reached only at the end of the lap, so the search starts at 1 and falls
  // back to 0.
  for (int i = path_.loop() ? 1 : 0; i < n; ++i)
    if (path_.ReachDistance(i) > lap) return i;
  return path_.loop() ? 0 : n - 1;
}

void WaypointMover::FixedUpdate() {
  if (stopped_ || finished_ || path_.empty()) return;
  // A negative or non-finite speed counts as standing still.
  const float step = std::isfinite(speed) && speed > 0 ? speed * time().fixedDeltaTime() : 0.0f;
  if (step <= 0) return;
  travelled_ += step;
  // Overshoot is cut to the end, so the last Place lands exactly on the last point.
  if (!path_.loop() && travelled_ >= path_.length()) {
    travelled_ = path_.length();
    finished_ = true;
  }
  Place();
}

void WaypointMover::Place() {
  // Wrapped in double before the cast to float, so precision does not fade over many laps.
  const double lap = path_.loop() ? std::fmod(travelled_, path_.length()) : travelled_;
  const WaypointPath::Sample s = path_.At(static_cast<float>(lap));
  Transform& t = transform();
  if (faceTravelDirection && s.direction.sqrMagnitude() > 0)
    t.SetPositionAndRotation(s.position, Quaternion::LookRotation(s.direction));
  else
    t.setPosition(s.position);
}

}  // namespace kb
