#pragma once
// A wheel's contact with the ground, as WheelCollider::GetGroundHit reports it.

#include "platform/math/math.h"

namespace kb {

class Collider;

struct WheelHit {
  /// World position of the tyre's contact patch.
  Vector3 point;
  /// Unit ground normal at the contact.
  Vector3 normal;
  /// Rolling direction of the tyre on the ground (unit, world; includes steer).
  Vector3 forwardDir;
  /// Sideways direction of the tyre on the ground (unit, world; points to the wheel's right).
  Vector3 sidewaysDir;
  /// Suspension load in newtons (spring + damper + bump stop), >= 0.
  float force = 0;
  /// Longitudinal slip speed of the contact patch over the ground, m/s: wheel rim speed
  /// (rpm converted to m/s) minus the ground speed along forwardDir. Positive while the
  /// wheel spins faster than the car moves (wheelspin), negative while it turns slower
  /// (braking, locked wheel: minus the car's speed). Close to 0 while the tyre grips.
  float forwardSlip = 0;
  /// Sideways slip speed of the contact patch over the ground, m/s, positive when the
  /// patch slides towards sidewaysDir. Close to 0 while the tyre grips (gentle cornering),
  /// several m/s in a drift.
  float sidewaysSlip = 0;
  /// The collider the wheel stands on.
  Collider* collider = nullptr;
};

}  // namespace kb
