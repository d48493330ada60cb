#pragma once
// Suspension and tyres of one car body for one physics step.

class btCollisionWorld;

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
};

}  // namespace kb
