#pragma once
// A place and a heading on the map: where a car starts, where a gate stands.

#include "platform/math/math.h"

namespace kb::content {

struct Pose {
  Vector3 position;
  /// Degrees about the vertical: 0 faces north (+Z), 90 east (+X).
  float heading = 0;

  Quaternion rotation() const { return Quaternion::Euler(0, heading, 0); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
};

}  // namespace kb::content
