#pragma once
// The kit car as a template: a saloon on four wheel colliders driven by the kit's own
// controller, with skid marks on every wheel, crash sounds, rear lights, a chase rig and an
// in-car rig, and the help box.

#include "content/assets.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Root "KitCar" (Rigidbody 1200 kg, box hull, `car`, `collisionSound`, `help`); children
/// "WheelFL/FR/RL/RR" (WheelCollider + `skidMarks`), their models, "BackLightL/R", "CenterOfMass",
/// "ChaseRig" (rig 0) and "CabinRig" (rig 1). The car is `controlled`.
Template KitCarTemplate(Assets& assets);

}  // namespace kb::content
