#include "content/scenes.h"

#include "game/core/GameConstants.h"
#include "platform/scene/scene.h"

namespace kb::content {

using game::GameConstants;

void RegisterScenes(Engine& engine) {
  const char* names[] = {GameConstants::Splash, GameConstants::MainMenu,
                         GameConstants::VehicleSelection, GameConstants::LevelSelection,
                         GameConstants::Gameplay};
  for (int i = 0; i < 5; ++i) {
    std::string name = names[i];
    engine.RegisterScene(name, i, [name](SceneBuilder& b) {
      b.Step("root", [&b, name] { b.engine().CreateObject(name); });
    });
  }
}

}  // namespace kb::content
