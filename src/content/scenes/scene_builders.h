#pragma once
// One builder per scene. Each adds the build steps of its scene; the engine runs one
// step per frame while the loading screen shows the progress.

#include "platform/scene/scene.h"

namespace kb::content {

void BuildSplash(SceneBuilder& b);
void BuildMainMenu(SceneBuilder& b);
void BuildVehicleSelection(SceneBuilder& b);
void BuildLevelSelection(SceneBuilder& b);
void BuildGameplay(SceneBuilder& b);

}  // namespace kb::content
