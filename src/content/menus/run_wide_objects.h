#pragma once
// The objects that live for the whole run: the loading manager with its screen, the sound
// and music controller, the advert controllers, and the stored quality level put in force.
// The first scene of a run builds them (the splash, or any menu started on its own); they
// survive every later scene load.

#include "content/assets.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// Builds them all (call from a scene build step).
void BuildRunWideObjects(Engine& e, Assets& assets);
/// True when no earlier scene of this run has built them.
bool RunWideObjectsMissing();

/// "SoundAndMusic": the controller with its music, click, mission failed and mission
/// completed sources (music through the mixer's "Music" group, the rest through "SFX").
GameObject& BuildSoundAndMusic(Engine& e, Assets& assets);

}  // namespace kb::content
