/*
 * Drives the engine, skid, rolling and bump sources from the gearbox and wheel state. Update sets
 * pitches and volumes while the car is controlled, and compares that flag with oldConrolled to
 * start or stop all sources when control changes. The sources are addressed by index, so their
 * component order must hold.
 */
#include "game/vehicle/kit/AudioControl.h"

#include "game/vehicle/kit/GearBox.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/skidMarks.h"

namespace kb::game {

void AudioControl::Start() {
  aSources.clear();
  for (AudioSource* s : gameObject().GetComponents<AudioSource>()) aSources.emplace_back(s);
  for (auto& s : aSources) {
    if (car1->controlled)
      s->Play();
    else
      s->Stop();
  }
}

void AudioControl::Update() {
  skidPlay = false;
  const bool controlled = car1->controlled;
  if (controlled && aSources.size() >= 4) {
    procentPitch = (maxPitch - 1) / 100;
    AudioSource& engineSound = *aSources[0];
    AudioSource& skidSound = *aSources[1];
    AudioSource& rolling = *aSources[2];
    AudioSource& bumpSound = *aSources[3];
    // With maxPitch 2.4 a km/h adds 0.014, so 50 km/h gives 1.7. The volume below follows speed
    // only under 14 km/h, then keeps its last value.
    rolling.setPitch(1 + procentPitch * static_cast<float>(static_cast<int>(GB->speed)));
    if (GB->speed / 20 < 0.7f) rolling.setVolume(GB->speed / 20);

    engineSound.setPitch(GB->currentPitch * 0.5f);
    // The volume moves by 0.05 per Update, so the fade's duration depends on the frame rate.
    if (!GB->shiftinGear && engineSound.volume() < GB->currentPitch)
      engineSound.setVolume(engineSound.volume() + 0.05f);
    if (GB->shiftinGear && engineSound.volume() > 0.2f)
      engineSound.setVolume(engineSound.volume() - 0.05f);

    for (auto& wheel : SM)
      if (wheel && wheel->skid) skidPlay = true;
    if (skidPlay) {
      // Checking first lets a running sound continue instead of restarting it every frame.
      if (!skidSound.isPlaying()) skidSound.Play();
    } else {
      skidSound.Stop();
    }
    for (auto& wheel : SM) {
      if (!wheel || !wheel->bump) continue;
      bumpSound.setVolume(wheel->bumpVolume);
      bumpSound.setPitch(wheel->bumpPitch);
      if (!bumpSound.isPlaying()) bumpSound.Play();
    }
  }
  if (!controlled && oldConrolled)
    for (auto& s : aSources) s->Stop();
  if (controlled && !oldConrolled)
    for (auto& s : aSources) s->Play();
  oldConrolled = controlled;
}

}  // namespace kb::game
