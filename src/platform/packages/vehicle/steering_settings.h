#pragma once
// Which on-screen source steers the player's car, shared by every car of the game. The
// control-scheme button of the driving scene writes these; the cars read them whenever
// they steer. With both false the car steers by the on-screen left/right buttons.

namespace kb {

class SteeringSettings {
 public:
  /// Steer from the device tilt.
  static bool tiltSteering;
  /// Steer from the on-screen steering wheel.
  static bool wheelSteering;

  /// Both flags back to false (the button scheme).
  static void Reset() { tiltSteering = wheelSteering = false; }
};

}  // namespace kb
