#pragma once
// A per-scene holder of a coin sound and a button sound. Unlike the run's sound and music
// controller it ignores the player's "Sound" switch.

#include "platform/audio/audio.h"
#include "platform/scene/scene.h"

namespace kb::game {

class SoundController : public Behaviour {
  KB_BEHAVIOUR(SoundController)

 public:
  /// The controller of the current scene, set when created.
  inline static Ref<SoundController> Instance;

  Ref<AudioSource> CollectCoin;
  Ref<AudioSource> ButtonClick;

  void Awake() override;
  /// Starts the coin sound from its beginning.
  void CollectCoinSound();
  /// Starts the button sound from its beginning.
  void ButtonSound();
};

}  // namespace kb::game
