#pragma once
// One group of the audio mixer: a volume and a mute switch that apply to every source
// routed to it and to every group below it. Changes reach sounds already playing with the
// next frame.

#include <memory>
#include <string>

namespace kb {

class AudioMixerGroup {
 public:
  /// Lowest volume; at it the group is silent.
  static constexpr float kMinDb = -80.0f;
  /// Highest volume (a boost; the source's own gain still tops out at full scale).
  static constexpr float kMaxDb = 20.0f;

  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

  const std::string& name() const { return name_; }
  /// The group above this one; nullptr for the master group.
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  /// Names from the master group down, joined by '/': "Master/SFX".
  std::string path() const;

  /// Volume in decibels, kMinDb..kMaxDb (0 = unchanged). Out-of-range values are clamped.
  float volumeDb() const { return volumeDb_; }
  void setVolumeDb(float db);
  /// The same volume as a linear factor (1 = 0 dB; 0 or less = kMinDb, i.e. silent).
  float volume() const;
  void setVolume(float linear);

  bool mute() const { return mute_; }
  void setMute(bool m) { mute_ = m; }

  /// Linear gain of this group and all groups above it; 0 if any of them is muted.
  float effectiveGain() const;

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volumeDb_ = 0.0f;
  bool mute_ = false;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace kb
