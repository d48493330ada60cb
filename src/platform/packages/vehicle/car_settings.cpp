/*
 * Works out how far the front wheels may turn at a given speed, and checks whether a car's tuning
 * is usable. CarController asks Problem at start and falls back to the defaults if it returns any
 * text.
 */
#include "platform/packages/vehicle/car_settings.h"

#include <cmath>

namespace kb {

namespace {
bool Positive(float v) {
  return std::isfinite(v) && v > 0;
}
bool NonNegative(float v) {
  return std::isfinite(v) && v >= 0;
}
bool Share(float v) {
  return std::isfinite(v) && v >= 0 && v <= 1;
}
}  // namespace

float CarSettings::SteerLock(float speed) const {
  // Reversing narrows the lock just as driving forwards does; a speed that is not finite counts as
  // standing still.
  const float v = std::isfinite(speed) ? std::fabs(speed) : 0.0f;
  if (v <= lowSpeedSteerUpTo) return lowSpeedSteerAngle;
  // Beyond this speed the lock falls as 1/v, joining the straight part without a jump: 10 * 33.3 /
  // 66.6 = 5 degrees.
  if (v >= highSpeedSteerAt) return highSpeedSteerAngle * highSpeedSteerAt / v;
  // Halfway, at 19.45 m/s, t is 0.5 and the default lock is 35 - 25 * 0.5 = 22.5 degrees.
  const float t = (v - lowSpeedSteerUpTo) / (highSpeedSteerAt - lowSpeedSteerUpTo);
  return lowSpeedSteerAngle + (highSpeedSteerAngle - lowSpeedSteerAngle) * t;
}

std::string CarSettings::Problem() const {
  if (std::string p = torqueCurve.Problem(); !p.empty()) return p;
  if (gearRatios.empty()) return "there must be at least one forward gear";
  for (size_t i = 0; i < gearRatios.size(); ++i)
    if (!Positive(gearRatios[i]))
      return "gear ratio " + std::to_string(i + 1) + " must be a number > 0";
  if (!Positive(reverseRatio)) return "reverseRatio must be a number > 0";
  if (!Positive(finalDrive)) return "finalDrive must be a number > 0";
  if (!Share(drivetrainEfficiency)) return "drivetrainEfficiency must be within 0..1";
  // rpm_ never drops below idle, so a limit at or under it would hold the limiter at 0 and the car
  // would get no drive.
  if (!Positive(idleRpm) || !Positive(revLimitRpm) || revLimitRpm <= idleRpm)
    return "revLimitRpm must be above idleRpm, both > 0";
  if (!Positive(upshiftRpm) || !Positive(downshiftRpm) || downshiftRpm >= upshiftRpm)
    return "downshiftRpm must be below upshiftRpm, both > 0";
  if (!NonNegative(shiftTime) || !NonNegative(reverseEngageSpeed) ||
      !NonNegative(engineBrakeTorque) || !NonNegative(coastBrakeTorque) ||
      !NonNegative(rollingResistance))
    return "shiftTime, reverseEngageSpeed, engineBrakeTorque, coastBrakeTorque and "
           "rollingResistance must be numbers >= 0";
  // The strict order keeps the divisor in SteerLock above zero, and the negated comparison refuses
  // NaN too.
  if (!NonNegative(lowSpeedSteerAngle) || !NonNegative(highSpeedSteerAngle) ||
      !NonNegative(lowSpeedSteerUpTo) || !(highSpeedSteerAt > lowSpeedSteerUpTo) ||
      !Positive(steerSpeed) || !Positive(steerReturnSpeed))
    return "steering angles must be >= 0, highSpeedSteerAt above lowSpeedSteerUpTo >= 0, and "
           "steerSpeed, steerReturnSpeed > 0";
  if (!NonNegative(brakeTorque) || !Share(frontBrakeBias) || !NonNegative(handbrakeTorque))
    return "brakeTorque and handbrakeTorque must be >= 0 and frontBrakeBias within 0..1";
  if (!NonNegative(antiRollFront) || !NonNegative(antiRollRear) || !NonNegative(downforce) ||
      !NonNegative(airDrag))
    return "antiRollFront, antiRollRear, downforce and airDrag must be numbers >= 0";
  return {};
}

}  // namespace kb
