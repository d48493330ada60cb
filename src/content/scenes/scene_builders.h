#pragma once
// One builder per scene. Each adds the build steps of its scene; the engine runs one
// step per frame while the loading screen shows the progress.

#include "platform/scene/scene.h"

namespace kb::content {

class Assets;

void BuildSplash(SceneBuilder& b, Assets& assets);
void BuildMainMenu(SceneBuilder& b, Assets& assets);
void BuildVehicleSelection(SceneBuilder& b, Assets& assets);
void BuildLevelSelection(SceneBuilder& b, Assets& assets);
void BuildGameplay(SceneBuilder& b, Assets& assets);
/// The kit car's test track (reached from the command line only).
void BuildKitDemo(SceneBuilder& b, Assets& assets);

}  // namespace kb::content
