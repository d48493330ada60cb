#pragma once
// The tuning of one car: engine, gearbox, steering, brakes and chassis aids. Plain data,
// filled by the scene data and never changed by the car while it drives. The defaults
// make a 1400 kg rear-driven saloon on 0.33 m wheels: 0 to 100 km/h in about 11 s, a top
// speed near 175 km/h, 100 to 0 in under 40 m, and let go at 60 km/h it is below 20 within
// 5 s.

#include <string>
#include <vector>

#include "platform/packages/vehicle/torque_curve.h"

namespace kb {

enum class DrivenAxle { Front, Rear, All };

struct CarSettings {
  // Engine.
  /// N·m at full throttle by engine rpm.
  TorqueCurve torqueCurve{
      {{1000, 135}, {2000, 160}, {3500, 180}, {4500, 185}, {5500, 172}, {6500, 148}}};
  /// Engine speed with the clutch open, rpm.
  float idleRpm = 900;
  /// No drive at or above this engine speed, rpm.
  float revLimitRpm = 6500;
  /// Drag of a closed throttle, N·m at the engine (slows the car in gear).
  float engineBrakeTorque = 25;
  /// Rolling resistance of the tyres, as a share of each wheel's load (0.015 is a tyre on
  /// asphalt).
  float rollingResistance = 0.015f;
  /// N·m on the four wheels together while neither pedal is pressed: with the engine
  /// braking it slows a car the driver has let go of from 60 to 20 km/h in about 5 s, and
  /// it holds a stopped car still, on a slope too.
  float coastBrakeTorque = 750;

  // Gearbox (automatic) and final drive.
  /// Forward gear ratios, first gear first; at least one, each > 0.
  std::vector<float> gearRatios{3.4f, 2.1f, 1.5f, 1.15f, 0.92f, 0.76f};
  /// Reverse gear ratio, > 0 (the direction is the gearbox's business).
  float reverseRatio = 3.3f;
  /// Final drive ratio, > 0.
  float finalDrive = 3.9f;
  /// Share of engine torque that reaches the wheels, 0..1.
  float drivetrainEfficiency = 0.9f;
  /// Changes up at this engine speed, rpm.
  float upshiftRpm = 6000;
  /// Changes down below this engine speed, rpm (well below upshiftRpm times the smallest
  /// ratio step, so the box does not hunt).
  float downshiftRpm = 2600;
  /// Seconds without drive while a gear changes.
  float shiftTime = 0.25f;
  /// Below this speed (m/s) the brake pedal selects reverse and the accelerator drive.
  float reverseEngageSpeed = 1.0f;
  DrivenAxle drivenAxle = DrivenAxle::Rear;

  // Steering.
  /// Wheel lock up to lowSpeedSteerUpTo, degrees.
  float lowSpeedSteerAngle = 35;
  /// Speed up to which the full low-speed lock is allowed, m/s (20 km/h).
  float lowSpeedSteerUpTo = 5.6f;
  /// Wheel lock at highSpeedSteerAt, degrees; it narrows on beyond that, to half of it at
  /// twice that speed.
  float highSpeedSteerAngle = 10;
  /// Speed at which the lock has narrowed to highSpeedSteerAngle, m/s (120 km/h).
  float highSpeedSteerAt = 33.3f;
  /// Steering input units per second towards the driver's steer ...
  float steerSpeed = 4;
  /// ... and back towards the centre (or through it to the other side).
  float steerReturnSpeed = 6;

  // Brakes.
  /// N·m of all four brakes together at full pedal.
  float brakeTorque = 6000;
  /// Share of the brake torque on the front axle, 0..1.
  float frontBrakeBias = 0.6f;
  /// N·m on each rear wheel with the handbrake on.
  float handbrakeTorque = 800;

  // Chassis aids.
  /// Anti-roll bar stiffness per axle, N for a full compression difference between the
  /// two wheels of the axle.
  float antiRollFront = 6000;
  float antiRollRear = 4000;
  /// Downforce, N per (m/s)²: pushes the car down along its up axis.
  float downforce = 1.0f;
  /// Air drag, N per (m/s)²: about half of air density x drag coefficient x frontal area.
  float airDrag = 0.4f;

  /// The most the front wheels may turn at `speed` (m/s, either direction), degrees: the
  /// full lock while manoeuvring, narrowing as the car gets faster so that a held key at
  /// speed asks for no more than the tyres can give.
  float SteerLock(float speed) const;

  /// Empty when usable; otherwise what is wrong, to tell the scene's author.
  std::string Problem() const;
};

}  // namespace kb
