/*
 * Limits raw driver values to their ranges; anything not finite, infinity included, becomes 0, so
 * a broken source reads as a released pedal.
 */
#include "platform/packages/vehicle/driver_input.h"

#include <cmath>

#include "platform/math/math.h"

namespace kb {

namespace {
float Within(float v, float lo, float hi) {
  return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0.0f;
}
}  // namespace

DriverInput DriverInput::Clamped() const {
  return {Within(steer, -1, 1), Within(throttle, 0, 1), Within(brake, 0, 1), handbrake};
}

}  // namespace kb
