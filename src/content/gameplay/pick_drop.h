#pragma once
// The free map's pick-and-drop job: its starter, the pick-up and drop-off bays with their
// map markers and cutscenes, and the hint, ring and reward it shows on the driving screen.

#include "platform/scene/scene.h"

namespace kb::content {

class Assets;
struct GameplayHud;
struct LevelTable;

/// Builds the job under `freeRoot`: "PickDropStarter" (offered through the HUD's job
/// panel) and "PickDropJob" (inactive until accepted, and set back to its start each time
/// it is). `mainCamera` is the driving camera, switched off while a cutscene plays.
void BuildPickDropJob(Engine& e, Assets& assets, const LevelTable& table, GameplayHud& hud,
                      Transform& freeRoot, GameObject& mainCamera);

}  // namespace kb::content
