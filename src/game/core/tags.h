#pragma once
// The tags scene objects carry, by which behaviours find the car, its camera and the
// marks of a job.

#include "platform/scene/tags.h"

namespace kb::game::tag {

using kb::tag::kMainCamera;
using kb::tag::kPlayer;
/// The car's bodywork collider: what pickups, checkpoints and speed traps react to.
inline constexpr char kVehicleBody[] = "VehicleBody";
/// The small probe in front of the car that starts a level's job.
inline constexpr char kPlayerCollider[] = "PlayerCollider";
/// The checkpoint the car's arrow points at.
inline constexpr char kCarArrowTarget[] = "CarArrowTarget";
/// A stop of a pick-and-drop job, shown on the map.
inline constexpr char kMapPoint[] = "MapPoint";

}  // namespace kb::game::tag
