#pragma once
// Tags the engine's own services look for: the renderer's main camera, and the player's
// car that a run's report describes. The game's other tags stand beside these in
// game/core/tags.h.

namespace kb::tag {

/// The player's car (its root object).
inline constexpr char kPlayer[] = "Player";
/// The camera that renders the world.
inline constexpr char kMainCamera[] = "MainCamera";

}  // namespace kb::tag
