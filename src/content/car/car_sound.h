#pragma once
// The player's car's sounds, added to a copy of the car: the engine, the tyres' squeal and
// their rolling noise on three children ("EngineSound", "SkidSound", "RollingSound"), and
// the crash sounds on the root, all through a mixer of the car's own (engine and tyres in
// "SFX", crashes in "collisions").

#include <vector>

#include "content/sound/sound_bank.h"
#include "platform/scene/scene.h"

namespace kb::content {

/// The clips the car's sounds play, taken from the sound bank once per scene.
struct CarSoundClips {
  AudioClipPtr engine, skid, rolling;
  std::vector<AudioClipPtr> mediumCrashes, strongCrashes;

  static CarSoundClips From(SoundBank& bank);
};

/// Adds the sources, the CarSound that drives them and the collisionSound to `car` (the
/// root with the CarController).
void AddCarSound(Engine& e, GameObject& car, const CarSoundClips& clips);

}  // namespace kb::content
