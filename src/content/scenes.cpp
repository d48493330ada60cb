#include "content/scenes.h"

#include "content/scenes/scene_builders.h"
#include "game/core/GameConstants.h"
#include "platform/scene/scene.h"

namespace kb::content {

using game::GameConstants;

void RegisterScenes(Engine& engine) {
  engine.RegisterScene(GameConstants::Splash, 0, BuildSplash);
  engine.RegisterScene(GameConstants::MainMenu, 1, BuildMainMenu);
  engine.RegisterScene(GameConstants::VehicleSelection, 2, BuildVehicleSelection);
  engine.RegisterScene(GameConstants::LevelSelection, 3, BuildLevelSelection);
  engine.RegisterScene(GameConstants::Gameplay, 4, BuildGameplay);
}

}  // namespace kb::content
