#pragma once
// A checkpoint: a gate across the road, two posts and a chequered banner with a glowing
// curtain between them. Its root ("Checkpoint") carries the trigger box the car drives
// through (12.6 m across the gate's X axis, 5 m high, 3 m along its Z axis); its child
// "ArrowTarget", tagged "CarArrowTarget", is the point the car's direction arrow turns
// to. Turn the gate so that its Z axis runs along the road.

#include <vector>

#include "content/world/pose.h"
#include "platform/scene/template.h"

namespace kb {
class Engine;
class GameObject;
class Transform;
}  // namespace kb

namespace kb::content {

namespace gate {
/// The trigger box's size and the height of its centre.
inline constexpr float kWidth = 12.6f, kHeight = 5.0f, kDepth = 3.0f;
}  // namespace gate

Template CheckpointGateTemplate();

/// Copies of `gate` at each pose of a chain, under `parent`, named "Checkpoint 1",
/// "Checkpoint 2", ...; all but the first start inactive (a chain shows only its next
/// gate). Returns them in chain order.
std::vector<GameObject*> PlaceCheckpoints(Engine& e, Transform& parent,
                                          const std::vector<Pose>& chain, const Template& gate);

}  // namespace kb::content
