#pragma once
// The ears of the game: sounds are panned and attenuated as heard from this object
// (the main camera carries it). With several, the first active and enabled one is used.

#include "platform/scene/component.h"

namespace kb {

class AudioSystem;

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  const char* typeName() const override { return "AudioListener"; }
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace kb
