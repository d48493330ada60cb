#pragma once
// The player's own driver input: keyboard and game controller through InputState, merged
// with the on-screen controls.

#include "platform/packages/vehicle/driver_input.h"

namespace kb {

class InputState;
class OnScreenControls;

/// Keys and sticks: "Horizontal" steers (arrows, A/D, the left stick), "Vertical" up is
/// the accelerator and down the brake (arrows, W/S, the stick or the triggers), "Jump"
/// (Space, the controller's bottom button) the handbrake. Merged with the on-screen
/// controls: the steer of larger size, the larger pedal and either handbrake win. Either
/// source may be null.
DriverInput ReadPlayerInput(const InputState* input, const OnScreenControls* screen);

}  // namespace kb
