#pragma once
// The game's five scenes, registered with the engine by name and build index.

namespace kb {
class Engine;
}

namespace kb::content {

/// Registers "Splash" (0), "MainMenu" (1), "VehicleSelection" (2), "LevelSelection" (3)
/// and "Gameplay" (4).
void RegisterScenes(Engine& engine);

}  // namespace kb::content
