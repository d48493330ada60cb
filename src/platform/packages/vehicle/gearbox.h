#pragma once
// The automatic gearbox of one car: picks drive or reverse from the pedals and the car's
// speed, and changes forward gears by engine speed. Run-time state only; the ratios and
// shift points come from CarSettings.
//
// Two pedals serve both directions: held at (nearly) a standstill, the brake selects
// reverse and from then on drives the car backwards, while the accelerator brakes it;
// the accelerator at a standstill selects drive again.

#include "platform/packages/vehicle/car_settings.h"

namespace kb {

class Gearbox {
 public:
  static constexpr int kReverse = -1;

  /// kReverse, or 1..number of forward gears.
  int gear() const { return gear_; }
  /// True while a gear change is under way (no drive).
  bool shifting() const { return shiftLeft_ > 0; }
  /// Engine turns per wheel turn including the final drive; negative in reverse.
  float Ratio(const CarSettings& s) const;

  /// One step of `dt` seconds. `forwardSpeed` is the car's speed along its nose (m/s,
  /// negative backwards), `engineRpm` the engine speed of the last step.
  void Update(const CarSettings& s, float throttle, float brake, float forwardSpeed,
              float engineRpm, float dt);
  /// The pedal that drives the car in the selected direction (0..1)...
  float Drive(float throttle, float brake) const { return gear_ < 0 ? brake : throttle; }
  /// ... and the one that brakes it.
  float Brake(float throttle, float brake) const { return gear_ < 0 ? throttle : brake; }

  /// First gear, no change under way.
  void Reset();

 private:
  void Select(int gear, float shiftTime);
  int gear_ = 1;
  float shiftLeft_ = 0;
};

}  // namespace kb
