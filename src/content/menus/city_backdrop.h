#pragma once
// The picture behind the menus: a city at dusk with lit windows, a road along the bottom
// and the player's car at the kerb. Drawn with plain UI images; nothing in it takes presses.

#include "content/assets.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Builds "Backdrop" stretched over `canvas` (add it first so it lies under the menu).
GameObject& MakeCityBackdrop(Engine& e, Assets& assets, Transform& canvas, bool withCar = true);

}  // namespace kb::content
