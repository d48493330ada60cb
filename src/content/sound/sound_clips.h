#pragma once
// The game's sounds, synthesised in code. Each call builds a fresh clip (mono float);
// SoundBank makes each one once and shares it.
//
// Music and the loops repeat without a click (set the source to loop); one-shots start
// and end on silence. Levels: peaks at 0.7 for music, 0.85..0.9 for effects, never full
// scale.

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace kb::sound {

/// Calm loop for the menus, 96 BPM, about 20 s.
AudioClipPtr MakeMenuMusic();
/// Driving loop with drums, 128 BPM, about 15 s.
AudioClipPtr MakeGameplayMusic();

/// A short tick for every button, about 40 ms.
AudioClipPtr MakeButtonClick();
/// A bright two-note chime, about 0.4 s.
AudioClipPtr MakeCoin();
/// A falling four-note phrase, about 1.8 s.
AudioClipPtr MakeMissionFailed();
/// A rising fanfare with a held chord, about 1.6 s.
AudioClipPtr MakeMissionCompleted();

/// Engine drone loop: 40 identical-length firing cycles at 90 Hz (0.444 s). Pitch 1 gives
/// 90 Hz firing; the car plays it at pitch 0.5 (idle) to 1.2 (red line).
AudioClipPtr MakeEngineLoop();
/// Tyre squeal loop, 1 s.
AudioClipPtr MakeSkid();
/// Tyre rumble on the road, 1 s loop; its pitch rises with the speed.
AudioClipPtr MakeRolling();
/// A wheel hitting a kerb or a hole, about 0.3 s.
AudioClipPtr MakeBump();
/// A medium collision, about 0.7 s. Different seeds give different crashes.
AudioClipPtr MakeMediumCrash(uint32_t seed = 1);
/// A heavy collision with falling debris, about 1.4 s.
AudioClipPtr MakeStrongCrash(uint32_t seed = 1);

}  // namespace kb::sound
