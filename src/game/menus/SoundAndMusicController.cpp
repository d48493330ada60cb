#include "game/menus/SoundAndMusicController.h"

#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void SoundAndMusicController::Start() {
  if (Instance && Instance.get() != this) {
    // The run's controller survives from an earlier scene: this copy goes at once.
    engine().DestroyImmediate(&gameObject());
    return;
  }
  Instance = Ref<SoundAndMusicController>(*this);
  DontDestroyOnLoad(gameObject());
}

void SoundAndMusicController::SetMainMenuMusic() {
  Music->setClip(mainMenuMusic);
}

void SoundAndMusicController::SetGameplayMusic() {
  Music->setClip(gameplayMusic);
}

void SoundAndMusicController::MuteMusic() {
  Music->Stop();
}

void SoundAndMusicController::PlayMusic() {
  Music->Play();
}

void SoundAndMusicController::PlayButtonPressedSound() {
  PlayIfSoundOn(buttonClick);
}

void SoundAndMusicController::PlayMissionFailSound() {
  PlayIfSoundOn(missionFailed);
}

void SoundAndMusicController::PlayMissionCompleteSound() {
  PlayIfSoundOn(missionCompleted);
}

void SoundAndMusicController::PlayIfSoundOn(const Ref<AudioSource>& source) {
  // Only 1 means on; 0, 2 or anything else keeps the effects quiet.
  if (prefs().GetInt(GameConstants::Sound, 1) != 1) return;
  source->PlayOneShot(source->clip());
}

void SoundAndMusicController::ClickIfPresent() {
  if (Instance) Instance->PlayButtonPressedSound();
}

}  // namespace kb::game
