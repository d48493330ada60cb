#pragma once
// The audio mixer: a tree of named groups under "Master". Sources pick the group they
// play through (AudioSource::setOutputAudioMixerGroup); a source with no group plays
// straight to the output.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer_group.h"

namespace kb {

class AudioMixer {
 public:
  /// A mixer holding only the group "Master".
  explicit AudioMixer(std::string name = "Mixer");
  /// The game's mixer: "Master" with the children "Music", "SFX" and "collisions".
  static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "MasterMixer");

  const std::string& name() const { return name_; }
  const AudioMixerGroupPtr& master() const { return groups_.front(); }
  /// Adds a group under `parent` (the master group when null).
  AudioMixerGroupPtr AddGroup(const std::string& name, AudioMixerGroupPtr parent = nullptr);

  /// Groups whose path ("Master/SFX/...") contains `subPath`, in tree order (a parent
  /// before its children, siblings in the order they were added). "" matches every group;
  /// no match gives an empty list.
  std::vector<AudioMixerGroupPtr> FindMatchingGroups(const std::string& subPath) const;
  /// The first group with exactly this name, or nullptr.
  AudioMixerGroupPtr FindGroup(const std::string& name) const;
  const std::vector<AudioMixerGroupPtr>& groups() const { return groups_; }

 private:
  std::string name_;
  std::vector<AudioMixerGroupPtr> groups_;  // tree order
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace kb
