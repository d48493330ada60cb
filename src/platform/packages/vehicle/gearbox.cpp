/*
 * Each Update runs down the shift timer, settles the direction, then starts at most one gear
 * change. Select is what restarts the timer, and only for a different gear.
 */
#include "platform/packages/vehicle/gearbox.h"

#include <algorithm>

namespace kb {

float Gearbox::Ratio(const CarSettings& s) const {
  if (gear_ < 0) return -s.reverseRatio * s.finalDrive;
  // Gear 1 reads index 0. At least one ratio is needed, or the clamp's upper bound falls below its
  // lower one.
  const int i = std::clamp(gear_, 1, static_cast<int>(s.gearRatios.size())) - 1;
  return s.gearRatios[i] * s.finalDrive;
}

void Gearbox::Select(int gear, float shiftTime) {
  if (gear == gear_) return;
  gear_ = gear;
  shiftLeft_ = shiftTime;
}

void Gearbox::Update(const CarSettings& s, float throttle, float brake, float forwardSpeed,
                     float engineRpm, float dt) {
  shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
  const int top = static_cast<int>(s.gearRatios.size());
  if (gear_ > top) gear_ = top;
  // Direction: only near a standstill, and only on the pedal alone.
  if (gear_ > 0 && brake > 0 && throttle <= 0 && forwardSpeed < s.reverseEngageSpeed) {
    Select(kReverse, s.shiftTime);
    return;
  }
  if (gear_ < 0 && throttle > 0 && brake <= 0 && forwardSpeed > -s.reverseEngageSpeed) {
    Select(1, s.shiftTime);
    return;
  }
  // A running change blocks further forward shifts; the direction changes above may still
  // interrupt it.
  if (gear_ < 0 || shifting()) return;
  if (engineRpm >= s.upshiftRpm && gear_ < top && throttle > 0)
    Select(gear_ + 1, s.shiftTime);
  else if (engineRpm < s.downshiftRpm && gear_ > 1)
    Select(gear_ - 1, s.shiftTime);
}

void Gearbox::Reset() {
  gear_ = 1;
  shiftLeft_ = 0;
}

}  // namespace kb
