/*
 * Turns clips from the sound bank into a car's working sound. Three looping sources hang under the
 * car, and a CarSound on the root gets references to them. A collisionSound on the same root gets
 * the crash clips and the damage levels that go with them. Both behaviours share one mixer: the
 * loops are routed through its SFX group, while the crash side is given the mixer itself.
 */
#include "content/car/car_sound.h"

#include "game/vehicle/CarSound.h"
#include "game/vehicle/kit/collisionSound.h"
#include "platform/audio/audio.h"

namespace kb::content {

CarSoundClips CarSoundClips::From(SoundBank& bank) {
  CarSoundClips c;
  c.engine = bank.Get(SoundBank::kEngine);
  c.skid = bank.Get(SoundBank::kSkid);
  c.rolling = bank.Get(SoundBank::kRolling);
  c.mediumCrashes = {bank.Get(SoundBank::kMediumCrash), bank.Get(SoundBank::kBump)};
  c.strongCrashes = {bank.Get(SoundBank::kStrongCrash)};
  return c;
}

namespace {
// Makes one looping source as a child of the car, half a metre above its root, so it travels with
// the car. Its volume starts at zero, so the loop stays silent until something raises it.
Ref<AudioSource> Loop(Engine& e, GameObject& car, const char* name, const AudioClipPtr& clip,
                      const AudioMixerGroupPtr& group) {
  GameObject& go = e.CreateObject(name, &car.transform());
  go.transform().setLocalPosition({0, 0.5f, 0});
  AudioSource& s = go.AddComponent<AudioSource>();
  s.setClip(clip);
  s.setLoop(true);
  s.setVolume(0);
  s.setSpatialBlend(0.8f);
  // The camera follows some 7 m behind: heard at full level from there.
  s.minDistance = 8;
  s.setOutputAudioMixerGroup(group);
  return Ref<AudioSource>(s);
}
}  // namespace

void AddCarSound(Engine& e, GameObject& car, const CarSoundClips& clips) {
  AudioMixerPtr mixer = AudioMixer::CreateDefault("CarMixer");
  const AudioMixerGroupPtr sfx = mixer->FindGroup("SFX");
  auto& sound = car.AddComponent<game::CarSound>();
  sound.mixer = mixer;
  sound.engine = Loop(e, car, "EngineSound", clips.engine, sfx);
  sound.skid = Loop(e, car, "SkidSound", clips.skid, sfx);
  sound.rolling = Loop(e, car, "RollingSound", clips.rolling, sfx);

  auto& crash = car.AddComponent<game::collisionSound>();
  crash.masterMixer = mixer;
  crash.middleSound = clips.mediumCrashes;
  crash.greatSound = clips.strongCrashes;
  // A car brushing a wall at town speeds is heard; a head-on hit at 40 km/h is the strong
  // crash.
  crash.middleDamage = 6;
  crash.greatDamage = 40;
}

}  // namespace kb::content
