#pragma once
// The kit car as a template: a saloon on four wheel colliders driven and steered by the
// kit's own controller, with skid marks on every wheel, crash sounds, a gearbox with the
// engine, skid, rolling and bump sounds, additive rear lights, a cabin with a dashboard, a
// steering wheel and the driver's hands, and three camera slots switched with C.

#include "content/assets.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Root "KitCar" (Rigidbody 1200 kg, box hull, `car`, `GearBox`, `collisionSound` and an idle
/// SteeringWheelRotation that carries the cabin wheel's angle to the hands). Children:
/// "WheelFL/FR/RL/RR" (WheelCollider + `skidMarks`) and their models, "BackLightL/R",
/// "CenterOfMass", "Cabin" (dashboard, "SteeringWheel", gauges, "Driver" = `car.hands`),
/// "Sounds" (four sources in the order engine, skid, rolling, bump + `AudioControl`), and
/// the camera slots "ChaseRig" (0, `carCamera`), "CabinRig" (1) and "OrbitRig" (2,
/// `cameraControl`). The car is `controlled`.
Template KitCarTemplate(Assets& assets);

/// Gear bands of the kit car's gearbox, km/h.
inline constexpr float kKitGearBands[] = {0, 15, 30, 45, 60, 250};

}  // namespace kb::content
