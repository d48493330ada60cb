#pragma once
// The garage's 3D showroom: a dark hall with light strips, a turntable, the player's car on
// it, the sun-like key light and the orbiting camera.

#include "content/assets.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Where the camera orbits: over the middle of the turntable, metres.
inline constexpr Vector3 kShowroomFocus{0, 0.45f, 0};

/// The hall, the turntable and the lights, and the scene-wide lighting they need.
void BuildShowroom(Engine& e);
/// The main camera with its orbit controller round kShowroomFocus.
GameObject& BuildShowroomCamera(Engine& e);
/// The player's car standing still on the turntable (run-wide materials, so paint and
/// rims carry into the driving scene), with its painter.
Template ShowroomCarTemplate(Assets& assets);

}  // namespace kb::content
