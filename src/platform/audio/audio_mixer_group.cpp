/*
 * Stores a group's volume in decibels and turns it into linear gain on demand, so effectiveGain,
 * which walks up the parent links, reflects the current state of the whole chain.
 */
#include "platform/audio/audio_mixer_group.h"

#include <cmath>

#include "platform/math/math.h"

namespace kb {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

std::string AudioMixerGroup::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void AudioMixerGroup::setVolumeDb(float db) {
  if (std::isnan(db)) db = kMinDb;
  volumeDb_ = Mathf::Clamp(db, kMinDb, kMaxDb);
}

float AudioMixerGroup::volume() const {
  // The formula would still give 0.0001 at -80 dB, so the lowest setting is made true silence.
  return volumeDb_ <= kMinDb ? 0.0f : std::pow(10.0f, volumeDb_ / 20.0f);
}

void AudioMixerGroup::setVolume(float linear) {
  // log10 has no finite result for 0; NaN fails the comparison too and ends up silent. 0.5 becomes
  // about -6 dB.
  setVolumeDb(linear > 0.0f ? 20.0f * std::log10(linear) : kMinDb);
}

float AudioMixerGroup::effectiveGain() const {
  float g = 1.0f;
  for (const AudioMixerGroup* grp = this; grp; grp = grp->parent_.get()) {
    if (grp->mute_) return 0.0f;
    g *= grp->volume();
  }
  return g;
}

}  // namespace kb
