// The mixer's groups: the game's layout, finding groups by name, volume in dB and linear.

#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"

namespace kb {
namespace {

// Exercises the mixer's tree of groups and its volume arithmetic without any audio device. Groups
// are looked up by name and listed by path in tree order, and volumes set in decibels are read
// back as linear gain and the other way round. Each test builds its own mixer or group, so changes
// do not carry over.
TEST(AudioMixer, DefaultLayoutAndFindByName) {
  auto m = AudioMixer::CreateDefault();
  auto paths = [](const std::vector<AudioMixerGroupPtr>& gs) {
    std::vector<std::string> out;
    for (auto& g : gs) out.push_back(g->path());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(paths(m->FindMatchingGroups("")),
            (V{"Master", "Master/Music", "Master/SFX", "Master/collisions"}));
  EXPECT_EQ(paths(m->FindMatchingGroups("collisions")), V{"Master/collisions"});
  // All four paths contain Master, so the root's name selects the whole tree.
  EXPECT_EQ(paths(m->FindMatchingGroups("Master")).size(), 4u);
  EXPECT_TRUE(m->FindMatchingGroups("Engine").empty());
  EXPECT_EQ(m->FindGroup("Music")->parent(), m->master());
  EXPECT_EQ(m->FindGroup("Nope"), nullptr);
}

TEST(AudioMixer, NestedGroupsStayInTreeOrder) {
  auto m = AudioMixer::CreateDefault();
  auto sfx = m->FindGroup("SFX");
  m->AddGroup("engine", sfx);
  // With no parent given, the group goes directly under the master.
  m->AddGroup("ui");
  std::vector<std::string> order;
  for (auto& g : m->groups()) order.push_back(g->path());
  EXPECT_EQ(order,
            (std::vector<std::string>{"Master", "Master/Music", "Master/SFX", "Master/SFX/engine",
                                      "Master/collisions", "Master/ui"}));
  EXPECT_EQ(m->FindMatchingGroups("SFX").size(), 2u);
}

TEST(AudioMixer, VolumeInDecibelsAndLinear) {
  struct Case {
    float db, linear;
  };
  // Linear gain is 10^(dB / 20), so -20 gives 0.1 and 20 gives 10; -80 and below count as full
  // silence.
  const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10}, {-80, 0}, {-200, 0}};
  AudioMixerGroup g("SFX", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    g.setVolumeDb(c.db);
    EXPECT_NEAR(g.volume(), c.linear, 1e-4f);
  }
  g.setVolume(0.5f);
  EXPECT_NEAR(g.volumeDb(), -6.0206f, 1e-3f);
  // Zero has no finite decibel value, so it reads back as the lower limit.
  g.setVolume(0);
  EXPECT_EQ(g.volumeDb(), AudioMixerGroup::kMinDb);
  g.setVolume(1000);
  EXPECT_EQ(g.volumeDb(), AudioMixerGroup::kMaxDb);
}

TEST(AudioMixer, GainMultipliesDownTheTreeAndMuteSilencesBelow) {
  auto m = AudioMixer::CreateDefault();
  auto music = m->FindGroup("Music");
  m->master()->setVolume(0.5f);
  music->setVolume(0.5f);
  EXPECT_NEAR(music->effectiveGain(), 0.25f, 1e-4f);
  m->master()->setMute(true);
  EXPECT_EQ(music->effectiveGain(), 0.0f);
  // Muting the master silences the child's effective gain without touching the child's own flag.
  EXPECT_FALSE(music->mute());
}

}  // namespace
}  // namespace kb
