#pragma once
// A checkpoint: a gate across the road, two posts and a chequered banner with a glowing
// curtain between them. Its root ("Checkpoint") carries the trigger box the car drives
// through (12.6 m across the gate's X axis, 5 m high, 3 m along its Z axis); its child
// "ArrowTarget", tagged "CarArrowTarget", is the point the car's direction arrow turns
// to. Turn the gate so that its Z axis runs along the road.

#include "platform/scene/template.h"

namespace kb::content {

namespace gate {
/// The trigger box's size and the height of its centre.
inline constexpr float kWidth = 12.6f, kHeight = 5.0f, kDepth = 3.0f;
}  // namespace gate

Template CheckpointGateTemplate();

}  // namespace kb::content
