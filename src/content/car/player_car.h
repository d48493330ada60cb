#pragma once
// The player's car, as a template.
//
// The player's car (root "PlayerCar", tagged "Player"): a 1400 kg Rigidbody and the
// driving package's CarController with its four wheels. Its children, in this order:
//   0 "Body"            tagged "VehicleBody": the one body collider, and the renderer of the
//                       shell whose paint material is "PlayerCarBody"
//   1 "Cabin"           seats and dashboard, the glasshouse's collider, and the 3D
//                       "SteeringWheel" (it turns about its local Y axis, which points up the
//                       steering column at the driver)
//   2 "Beacon"          a roof light bar, inactive (the car chase switches it on); flashes
//   3 "PlayerCollider"  tagged "PlayerCollider": the collider job starters react to
//   4 "CarArrow"        the direction arrow over the roof (its forward is the arrow's tip)
//   5 "CameraRig"       "ChaseView" behind and above the car, "CabinView" at the driver's eyes
//   6..9 "WheelFL", "WheelFR", "WheelRL", "WheelRR": wheel colliders, each with a "Model"
//                       that follows it (the four share the rim material "PlayerCarWheel")
// The game's behaviours (the cabin wheel's, the arrow's, the camera's) are the scene's to
// add.

#include <memory>

#include "content/car/car_art.h"
#include "content/world/pose.h"
#include "platform/scene/template.h"

namespace kb::content {

namespace car_parts {
inline constexpr int kBody = 0, kCabin = 1, kBeacon = 2, kPlayerCollider = 3, kArrow = 4,
                     kCameraRig = 5, kFirstWheel = 6;
inline constexpr float kMass = 1400.0f;
/// Height of the root above the road with the car at rest, metres.
inline constexpr float kRideHeight = 0.13f;
}  // namespace car_parts

/// The player's car, standing at `start` (where free drive begins). Its materials come
/// from `art` (a set of its own when none is given).
Template PlayerCarTemplate(std::shared_ptr<CarArt> art = nullptr, const Pose& start = {});

}  // namespace kb::content
