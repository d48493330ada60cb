#pragma once
// One pedestrian of the city. The pedestrian manager walks it along the pavements and over
// the zebra crossings; the figure itself carries no collider, so nothing it meets pushes it
// and it trips no trigger: a car coming at it makes it step aside instead.

#include "platform/math/math.h"
#include "platform/scene/behaviour.h"

namespace kb::content {

class Pedestrian : public Behaviour {
  KB_BEHAVIOUR(Pedestrian)

 public:
  enum class State { Walking, Waiting, Crossing };

  /// Counts the pedestrians of a run: 1 for the first one.
  int id = 0;
  State state = State::Walking;
  /// The walk it is on, and whether it goes from the walk's start to its end.
  int walk = -1;
  bool forward = true;
  /// Metres from the walk's start.
  float along = 0;
  /// m/s on a clear pavement.
  float pace = 1.4f;
  /// m/s now.
  float speed = 0;
  /// Metres it keeps to the right of the pavement's middle, in its way of walking.
  float keepRight = 0;
  /// Seconds it still waits at the kerb at least before it crosses.
  float wait = 0;
  /// Which figure it is, and where its step cycle stands (cycles).
  int figure = 0;
  float phase = 0;
  /// Where it has stepped aside to from its way, metres, and how fast it moves there.
  Vector3 aside, asideSpeed;
  /// Times it stepped aside from a car.
  int dodges = 0;
  /// Metres walked from where its walk starts on its way, whichever way it goes.
  float Progress(float length) const { return forward ? along : length - along; }
};

}  // namespace kb::content
