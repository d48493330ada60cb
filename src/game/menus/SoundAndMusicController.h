#pragma once
// The one music player of the run and the menu and mission sounds. It lives from the
// splash to the end of the run, so the track the main menu starts keeps playing through
// every scene. The sounds obey the player's "Sound" switch; the music does not.

#include "platform/audio/audio.h"
#include "platform/scene/scene.h"

namespace kb::game {

class SoundAndMusicController : public Behaviour {
  KB_BEHAVIOUR(SoundAndMusicController)

 public:
  /// The surviving controller; set before its first frame, not when created.
  inline static Ref<SoundAndMusicController> Instance;

  /// The main menu track (only SetMainMenuMusic puts it on).
  AudioClipPtr mainMenuMusic;
  /// The track the main menu starts.
  AudioClipPtr gameplayMusic;
  /// The music player.
  Ref<AudioSource> Music;
  /// Its clip is the click sound.
  Ref<AudioSource> buttonClick;
  /// Its clip is the mission failed sound.
  Ref<AudioSource> missionFailed;
  /// Its clip is the mission completed sound.
  Ref<AudioSource> missionCompleted;

  void Start() override;

  void SetMainMenuMusic();
  void SetGameplayMusic();
  void MuteMusic();
  /// Starts the music from the beginning of its clip (a playing track restarts).
  void PlayMusic();
  /// The click, once over whatever plays, when "Sound" is 1.
  void PlayButtonPressedSound();
  void PlayMissionFailSound();
  void PlayMissionCompleteSound();

  /// The click sound when a controller exists; nothing otherwise.
  static void ClickIfPresent();

 private:
  void PlayIfSoundOn(const Ref<AudioSource>& source);
};

}  // namespace kb::game
