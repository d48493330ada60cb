#pragma once
// The game's five scenes, registered with the engine by name and build index.

namespace kb {
class Engine;
}

namespace kb::content {

class Assets;

/// Registers "Splash" (0), "MainMenu" (1), "VehicleSelection" (2), "LevelSelection" (3)
/// and "Gameplay" (4).
/// The builders draw their pictures and sounds from `assets`, which must outlive the engine's
/// scene loads.
void RegisterScenes(Engine& engine, Assets& assets);

}  // namespace kb::content
