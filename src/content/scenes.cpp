/*
 * Hands the engine a name, a build index and a builder for each scene; registering builds nothing
 * itself.
 */
#include "content/scenes.h"

#include "content/scenes/scene_builders.h"
#include "game/core/GameConstants.h"
#include "platform/scene/scene.h"

namespace kb::content {

using game::GameConstants;

void RegisterScenes(Engine& engine, Assets& assets) {
  using Builder = void (*)(SceneBuilder&, Assets&);
  auto add = [&](const char* name, int index, Builder build) {
    // The builder pointer is copied because the parameter is gone once `add` returns, while
    // `assets` is held by reference for later loads.
    engine.RegisterScene(name, index, [build, &assets](SceneBuilder& b) { build(b, assets); });
  };
  add(GameConstants::Splash, 0, BuildSplash);
  add(GameConstants::MainMenu, 1, BuildMainMenu);
  add(GameConstants::VehicleSelection, 2, BuildVehicleSelection);
  add(GameConstants::LevelSelection, 3, BuildLevelSelection);
  add(GameConstants::Gameplay, 4, BuildGameplay);
  add(kKitDemoScene, 5, BuildKitDemo);
}

}  // namespace kb::content
