#pragma once
// The game's five scenes, registered with the engine by name and build index.

namespace kb {
class Engine;
}

namespace kb::content {

class Assets;

/// The kit car's test track, started with --scene KitDemo; no other scene leads to it.
inline constexpr const char* kKitDemoScene = "KitDemo";

/// Registers "Splash" (0), "MainMenu" (1), "VehicleSelection" (2), "LevelSelection" (3),
/// "Gameplay" (4) and the test track "KitDemo" (5).
/// The builders draw their pictures and sounds from `assets`, which must outlive the engine's
/// scene loads.
void RegisterScenes(Engine& engine, Assets& assets);

}  // namespace kb::content
