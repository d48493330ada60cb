/*
 * Keeps the groups as one flat list in tree order, with links only from child to parent, so that
 * AddGroup does the ordering work and both lookups are plain front-to-back scans.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>

namespace kb {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master must stay at the front, where master() reads it; AddGroup inserts after a parent, so it
  // never displaces it.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
  auto m = std::make_shared<AudioMixer>(std::move(name));
  m->AddGroup("Music");
  m->AddGroup("SFX");
  m->AddGroup("collisions");
  return m;
}

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& name, AudioMixerGroupPtr parent) {
  if (!parent || std::find(groups_.begin(), groups_.end(), parent) == groups_.end())
    parent = master();
  auto g = std::make_shared<AudioMixerGroup>(name, parent);
  // Keep tree order: after the parent's last descendant.
  auto isBelow = [&](const AudioMixerGroupPtr& x) {
    for (auto* p = x.get(); p; p = p->parent().get())
      if (p == parent.get()) return true;
    return false;
  };
  // With Master, Music, SFX, collisions, a group added under SFX starts at index 3 and stays
  // there, as collisions is not below SFX.
  auto it = std::find(groups_.begin(), groups_.end(), parent) + 1;
  while (it != groups_.end() && isBelow(*it)) ++it;
  groups_.insert(it, g);
  return g;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<AudioMixerGroupPtr> out;
  for (auto& g : groups_)
    if (g->path().find(subPath) != std::string::npos) out.push_back(g);
  return out;
}

// AddGroup lets names repeat; the group earliest in tree order wins.
AudioMixerGroupPtr AudioMixer::FindGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g;
  return nullptr;
}

}  // namespace kb
