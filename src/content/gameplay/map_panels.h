#pragma once
// The driving screen's maps: the corner map under the buttons at the top right, and the
// full-screen map with its legend (hidden until opened).

#include "platform/scene/scene.h"

namespace kb::content {

class Assets;
class Minimap;
struct GameplayHud;

/// Builds both maps on the HUD's canvas and the behaviour that draws them.
Minimap& BuildMaps(Engine& e, Assets& assets, GameplayHud& hud);

}  // namespace kb::content
