/*
 * Registers the listener with the engine's AudioSystem on Awake, if there is one, and unregisters
 * it in OnDestroy or the destructor.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/engine.h"

namespace kb {

AudioListener::~AudioListener() {
  if (system_) system_->Unregister(*this);
}

void AudioListener::Awake() {
  if (!system_)
    if (AudioSystem* s = engine().services().audio) s->Register(*this);
}

void AudioListener::OnDestroy() {
  if (system_) system_->Unregister(*this);
}

}  // namespace kb
