/*
 * Creates the loading canvas, the sound root, the advert controllers and a settings object, in
 * that order. The sound root carries the controller, and its audio sources are child objects that
 * the controller reaches through references. Building does not check for an earlier set, so ask
 * RunWideObjectsMissing first or a second set is made.
 */
#include "content/menus/run_wide_objects.h"

#include "content/ads/ad_controllers.h"
#include "content/ui/loading_screen.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/SettingsController.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/audio/audio.h"

namespace kb::content {

namespace {
// The clip comes by value, so moving it into the source empties only this copy and the caller's
// pointer stays good.
AudioSource& Source(Engine& e, GameObject& parent, const char* name, AudioClipPtr clip,
                    const AudioMixerGroupPtr& group, float volume) {
  auto& go = e.CreateObject(name, &parent.transform());
  auto& src = go.AddComponent<AudioSource>();
  src.setClip(std::move(clip));
  src.setOutputAudioMixerGroup(group);
  src.setVolume(volume);
  return src;
}
}  // namespace

GameObject& BuildSoundAndMusic(Engine& e, Assets& assets) {
  SoundBank& bank = assets.sounds();
  auto mixer = AudioMixer::CreateDefault();
  auto musicGroup = mixer->FindGroup("Music");
  auto sfxGroup = mixer->FindGroup("SFX");

  auto& root = e.CreateObject("SoundAndMusic");
  auto& ctl = root.AddComponent<game::SoundAndMusicController>();
  ctl.mainMenuMusic = bank.Get(SoundBank::kMenuMusic);
  ctl.gameplayMusic = bank.Get(SoundBank::kGameplayMusic);
  // Menu and gameplay music share this one looping source, which starts out holding the gameplay
  // clip; the menu clip is only stored on the controller.
  auto& music = Source(e, root, "Music", ctl.gameplayMusic, musicGroup, 0.55f);
  music.setLoop(true);
  ctl.Music = Ref<AudioSource>(music);
  ctl.buttonClick = Ref<AudioSource>(
      Source(e, root, "ButtonClick", bank.Get(SoundBank::kButtonClick), sfxGroup, 0.9f));
  ctl.missionFailed = Ref<AudioSource>(
      Source(e, root, "MissionFailed", bank.Get(SoundBank::kMissionFailed), sfxGroup, 0.9f));
  ctl.missionCompleted = Ref<AudioSource>(
      Source(e, root, "MissionCompleted", bank.Get(SoundBank::kMissionCompleted), sfxGroup, 0.9f));
  return root;
}

void BuildRunWideObjects(Engine& e, Assets& assets) {
  BuildLoadingCanvas(e);
  BuildSoundAndMusic(e, assets);
  BuildAdControllers(e);
  // A settings controller without a panel: before its first frame it puts the stored
  // quality level in force, so the player's choice holds from the start of every run.
  e.CreateObject("StoredQuality").AddComponent<game::SettingsController>();
}

// The loading manager's instance stands for the whole set; the other objects are not checked.
bool RunWideObjectsMissing() {
  return !game::LoadingManager::Instance;
}

}  // namespace kb::content
