#pragma once
// The driving scene's keys for its panels: the focus takes the arrows, Enter and the
// gamepad's A only while the objective, pause, result or exit panel is up (otherwise they
// drive the car), and a job offer is accepted with Enter or the gamepad's Y, never with a
// driving key.

#include "content/assets.h"
#include "content/gameplay/hud.h"

namespace kb::content {

void AddPanelKeys(Engine& e, Assets& assets, const GameplayHud& hud);

}  // namespace kb::content
