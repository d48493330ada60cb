#pragma once
// Sound for the game: clips, sources on scene objects, the mixer's groups, the listener
// and the service that plays them.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
