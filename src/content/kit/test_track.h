#pragma once
// The kit car's test track: a wide asphalt apron in a field, a long straight that ends at a
// concrete wall, a slalom of traffic cones beside it, a ramp, and a painted skid pad ringed
// with cones. The car starts at the origin facing +Z.

#include "platform/math/math.h"
#include "platform/scene/scene.h"

namespace kb::content {

namespace track {
/// The wall across the end of the straight: its centre and size.
inline const Vector3 kWallCentre{0, 1.0f, 140};
inline const Vector3 kWallSize{34, 2.0f, 1.2f};
/// Where the two kit cars start (the parked one beside the driven one), at the height they
/// rest at on their wheels, so that they settle without a bounce.
inline const Vector3 kStart{0, 0.15f, 0};
inline const Vector3 kParked{-6, 0.15f, 6};
/// Centre and painted radius of the skid pad.
inline const Vector3 kSkidPad{48, 0, 50};
inline constexpr float kSkidPadRadius = 16;
}  // namespace track

/// Builds the track's objects ("Track" with "Ground", "Wall", "Ramp", "SkidPad" and the
/// "Cone" objects, each cone a light body that the car knocks over).
GameObject& BuildTestTrack(Engine& e);

}  // namespace kb::content
