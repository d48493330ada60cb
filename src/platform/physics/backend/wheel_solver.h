#pragma once
// Suspension and tyres of one car body for one physics step.

class btCollisionWorld;
class btRigidBody;

namespace kb {

struct Proxy;

class WheelSolver {
 public:
  /// Probes the ground under each wheel of a dynamic body, then solves the suspension,
  /// the hard stops, the brakes and the tyre grip together (a few sequential passes over
  /// the wheels) and puts the result into the body's velocity before the world steps.
  /// The tyres hold against what the step itself will add (gravity, pushes), so a braked
  /// car stands still on a slope. Wheels of a kinematic body only probe the ground.
  static void Solve(Proxy& body, btCollisionWorld& world, float dt);

 private:
  struct Wheel;
  class BodyStep;

  /// Casts down from above the mount; on a hit, the contact, the suspension length and
  /// the tyre's frame on the ground.
  static void ProbeGround(Wheel& w, btRigidBody& body, btCollisionWorld& world);
  /// Motor torque and hub drag on the wheel's spin.
  static void TurnHub(Wheel& w, float dt);
  /// Spring and damper push, and the inverse masses the tyre passes work with.
  static void LoadSuspension(Wheel& w, BodyStep& body, float dt);
  /// Keeps the car from moving further into the ground at full compression.
  static void HardStop(Wheel& w, BodyStep& body, float dt);
  /// A braked wheel's tyre, brake and car solved together.
  static void BrakedTyre(Wheel& w, BodyStep& body, float brakeLimit);
  /// A freely turning wheel's tyre: stick, or slide at the edge of its grip.
  static void RollingTyre(Wheel& w, BodyStep& body);
  /// In the air the brake only stops the spin.
  static void BrakeSpin(Wheel& w, float brakeLimit);
  /// What the wheel reports after the step, and the reaction on a moving ground.
  static void Report(Wheel& w, const BodyStep& body, bool dynamic, float dt);
};

}  // namespace kb
