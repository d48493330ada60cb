#pragma once
// What the driver asks of the car this step. Every source (keyboard and game controller,
// the on-screen controls, the autopilot, a test) fills this one value; the car controller
// reads nothing else.

namespace kb {

struct DriverInput {
  /// -1 full left .. +1 full right (the target; the car smooths it, see steerInput()).
  float steer = 0;
  /// Accelerator pedal, 0..1.
  float throttle = 0;
  /// Brake pedal, 0..1. Held at a standstill it selects reverse and then drives backwards.
  float brake = 0;
  /// Locks the rear wheels.
  bool handbrake = false;

  /// The same input with every value inside its range (NaN reads as 0).
  DriverInput Clamped() const;
};

}  // namespace kb
