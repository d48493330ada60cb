// Audio sources heard through the loopback device: pitch, volume, one-shots, stop,
// routing through mixer groups, position.

#include "audio_fixture.h"

namespace kb::test {
namespace {

// Mixer and resampler settle within a few milliseconds of a start.
constexpr size_t kSettle = 480;

using SourceTest = LoopbackScene;

struct PitchCase {
  float pitch;
  float expectHz;
};
class PitchTest : public LoopbackScene, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PitchScalesTheFrequency) {
  AudioSource& src = MakeSource("engine", Tone(440, 2.0f));
  src.Play();
  src.setPitch(GetParam().pitch);  // while it plays, as the engine's note follows the revs
  auto left = Channel(Listen(0.5f), 0, kSettle);
  EXPECT_NEAR(Frequency(left), GetParam().expectHz, GetParam().expectHz * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{1.0f, 440}, PitchCase{2.0f, 880},
                                           PitchCase{0.5f, 220}));

// Volume and pitch set together from a frame's Update are heard by the end of that frame,
// on a sound already playing and on one started after them; out of range they are held
// as the single setters hold them.
TEST_F(SourceTest, VolumeAndPitchTogetherAreHeardAfterTheFrame) {
  AudioSource& ref = MakeSource("reference", Tone(440, 2.0f));
  ref.Play();
  const float full = Rms(Channel(Listen(0.2f), 0, kSettle));
  ref.Stop();
  ASSERT_GT(full, 0.1f);
  struct Case {
    bool playingFirst;
    float volume, pitch, heardVolume, heardHz;
  };
  const Case cases[] = {{true, 0.5f, 2.0f, 0.5f, 880},
                        {false, 0.25f, 0.5f, 0.25f, 220},
                        {true, 3.0f, 9.0f, 1.0f, 1320},
                        {false, -1.0f, 1.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.pitch);
    AudioSource& src = MakeSource("engine", Tone(440, 2.0f));
    if (c.playingFirst) src.Play();
    src.SetVolumeAndPitch(c.volume, c.pitch);
    if (!c.playingFirst) src.Play();
    engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(src.volume(), c.heardVolume);
    Listen(0.05f);  // the device eases gain changes in over a few milliseconds
    const auto left = Channel(Listen(0.3f), 0, kSettle);
    EXPECT_NEAR(Rms(left), full * c.heardVolume, full * 0.03f);
    if (c.heardHz > 0) {
      EXPECT_NEAR(Frequency(left), c.heardHz, c.heardHz * 0.02f);
    }
    src.Stop();
  }
}

TEST_F(SourceTest, PitchTwoAlsoHalvesThePlayingTime) {
  AudioSource& src = MakeSource("engine", Tone(440, 0.5f));
  src.setPitch(2.0f);
  src.Play();
  Listen(0.2f);
  EXPECT_TRUE(src.isPlaying());
  Listen(0.1f);  // 0.3 s in: past the 0.25 s the clip lasts at double speed
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SourceTest, VolumeIsHeldToZeroToOne) {
  struct Case {
    float set, reads;
  };
  const Case cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {1.4f, 1.0f}, {7.0f, 1.0f}, {-0.3f, 0.0f}};
  AudioSource& src = MakeSource("crash", Tone(440, 2.0f));
  src.Play();
  float full = Rms(Channel(Listen(0.2f), 0, kSettle));
  ASSERT_GT(full, 0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    src.setVolume(c.set);
    EXPECT_FLOAT_EQ(src.volume(), c.reads);
    Listen(0.05f);  // the device eases gain changes in over a few milliseconds
    float level = Rms(Channel(Listen(0.1f), 0, kSettle));
    EXPECT_NEAR(level, full * c.reads, full * 0.02f);
  }
}

TEST_F(SourceTest, OneShotOverlapsTheClipThatPlays) {
  AudioSource& src = MakeSource("ui", Tone(440, 2.0f));
  src.setLoop(true);
  src.Play();
  Listen(0.05f);
  src.PlayOneShot(Tone(1000, 0.2f, 0.5f, "click"));
  auto during = Channel(Listen(0.15f), 0, kSettle);
  EXPECT_GT(ToneLevel(during, 440), 0.2f);
  EXPECT_GT(ToneLevel(during, 1000), 0.2f);
  EXPECT_TRUE(src.isPlaying());

  Listen(0.1f);  // the one-shot has ended; the clip goes on
  auto after = Channel(Listen(0.1f), 0);
  EXPECT_GT(ToneLevel(after, 440), 0.2f);
  EXPECT_LT(ToneLevel(after, 1000), 0.01f);
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(SourceTest, OneShotAloneCountsAsPlaying) {
  AudioSource& src = MakeSource("ui");
  src.PlayOneShot(Tone(1000, 0.1f));
  EXPECT_TRUE(src.isPlaying());
  Listen(0.15f);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SourceTest, StopSilencesTheClipAndItsOneShots) {
  AudioSource& src = MakeSource("music", Tone(440, 2.0f));
  src.setLoop(true);
  src.Play();
  src.PlayOneShot(Tone(1000, 1.0f));
  Listen(0.05f);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_LT(Peak(Listen(0.1f)), 1e-4f);
  engine.Tick(1.0f / 60);
  EXPECT_EQ(audio.activeVoiceCount(), 0u);
}

TEST_F(SourceTest, PlayRestartsFromTheBeginning) {
  AudioSource& src = MakeSource("music", Tone(440, 2.0f));
  src.Play();
  Listen(0.5f);
  EXPECT_NEAR(src.time(), 0.5f, 0.02f);
  src.Play();
  EXPECT_LT(src.time(), 0.01f);
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(SourceTest, ClipEndsUnlessLooping) {
  AudioSource& once = MakeSource("once", Tone(440, 0.1f));
  AudioSource& looped = MakeSource("looped", Tone(440, 0.1f));
  looped.setLoop(true);
  once.Play();
  looped.Play();
  Listen(0.35f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  looped.setLoop(false);  // while it plays: this time round is its last
  Listen(0.15f);
  EXPECT_FALSE(looped.isPlaying());
}

TEST_F(SourceTest, ChangingTheClipStopsTheOldOne) {
  AudioSource& src = MakeSource("crash", Tone(440, 2.0f));
  src.Play();
  src.setClip(Tone(660, 2.0f));
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  auto left = Channel(Listen(0.2f), 0, kSettle);
  EXPECT_LT(ToneLevel(left, 440), 0.01f);
  EXPECT_GT(ToneLevel(left, 660), 0.2f);
}

TEST_F(SourceTest, DeactivatingStopsAndNothingResumes) {
  AudioSource& src = MakeSource("engine", Tone(440, 2.0f));
  src.setLoop(true);
  src.Play();
  src.gameObject().SetActive(false);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_LT(Peak(Listen(0.05f)), 1e-4f);
  src.gameObject().SetActive(true);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SourceTest, PlayOnAwakeStartsEachTimeTheSourceIsEnabled) {
  GameObject& go = engine.CreateObject("music");
  go.SetActive(false);
  auto& src = go.AddComponent<AudioSource>();
  src.setClip(Tone(440, 2.0f));
  src.setPlayOnAwake(true);
  go.SetActive(true);
  EXPECT_TRUE(src.isPlaying());
  Listen(0.3f);
  src.setEnabled(false);
  src.setEnabled(true);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_LT(src.time(), 0.01f);  // from the start, not where it was
}

TEST_F(SourceTest, DestroyingTheObjectSilencesIt) {
  AudioSource& src = MakeSource("car", Tone(440, 2.0f));
  src.Play();
  engine.DestroyImmediate(&src.gameObject());
  engine.Tick(1.0f / 60);
  EXPECT_LT(Peak(Listen(0.05f)), 1e-4f);
  EXPECT_EQ(audio.activeVoiceCount(), 0u);
}

TEST_F(SourceTest, BadCallsLogOnceAndPlayNothing) {
  LogCapture log;
  AudioSource& noClip = MakeSource("noClip");
  noClip.Play();
  noClip.Play();
  noClip.PlayOneShot(nullptr);
  EXPECT_FALSE(noClip.isPlaying());
  EXPECT_EQ(log.Count(log::Level::Error), 2);  // one per kind of mistake

  AudioSource& off = MakeSource("off", Tone(440, 1.0f));
  off.setEnabled(false);
  off.Play();
  EXPECT_FALSE(off.isPlaying());
  EXPECT_TRUE(log.Contains("cannot play while its object is inactive"));
}

TEST_F(SourceTest, MixerGroupsScaleAndMute) {
  auto mixer = AudioMixer::CreateDefault();
  auto sfx = mixer->FindMatchingGroups("SFX").at(0);
  AudioSource& src = MakeSource("crash", Tone(440, 3.0f));
  src.Play();
  float full = Rms(Channel(Listen(0.1f), 0, kSettle));

  src.setOutputAudioMixerGroup(sfx);
  sfx->setVolumeDb(-6.0206f);
  engine.Tick(1.0f / 60);  // group changes reach playing voices with the frame
  Listen(0.05f);           // and the device eases them in
  EXPECT_NEAR(Rms(Channel(Listen(0.1f), 0, kSettle)), full * 0.5f, full * 0.02f);

  mixer->master()->setMute(true);
  engine.Tick(1.0f / 60);
  Listen(0.05f);
  EXPECT_LT(Rms(Channel(Listen(0.1f), 0, kSettle)), 1e-4f);
  EXPECT_TRUE(src.isPlaying());  // muted, not stopped
}

TEST_F(SourceTest, PositionalSoundPansAndFallsOff) {
  GameObject& cam = engine.CreateObject("camera");
  cam.AddComponent<AudioListener>();
  AudioSource& src = MakeSource("horn", Tone(440, 3.0f));
  src.setLoop(true);
  src.Play();

  auto balance = [&](float& left, float& right) {
    engine.Tick(1.0f / 60);
    Listen(0.05f);
    auto mix = Listen(0.1f);
    left = Rms(Channel(mix, 0));
    right = Rms(Channel(mix, 1));
  };
  float l, r;
  src.transform().setPosition({3, 0, 0});  // to the listener's right
  src.setSpatialBlend(0.0f);
  balance(l, r);
  EXPECT_NEAR(l, r, r * 0.01f);  // flat: the same in both ears
  float flat = l + r;

  src.setSpatialBlend(1.0f);
  balance(l, r);
  EXPECT_GT(r, 2.0f * l);

  cam.transform().setRotation(Quaternion::Euler(0, 180, 0));  // now it is on the left
  balance(l, r);
  EXPECT_GT(l, 2.0f * r);

  // Straight ahead at 4 m with the fall-off starting at 1 m: a quarter of the level.
  cam.transform().setRotation(Quaternion::identity());
  src.transform().setPosition({0, 0, 4});
  balance(l, r);
  EXPECT_NEAR(l + r, flat * 0.25f, flat * 0.02f);
}

TEST_F(SourceTest, StereoClipsKeepTheirChannels) {
  std::vector<float> s;
  for (int i = 0; i < kRate; ++i) {
    s.push_back(0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate));
    s.push_back(0.0f);
  }
  AudioSource& src = MakeSource("music", AudioClip::FromSamples("stereo", s, 2, kRate));
  src.Play();
  auto mix = Listen(0.2f);
  EXPECT_GT(Rms(Channel(mix, 0, kSettle)), 0.2f);
  EXPECT_LT(Rms(Channel(mix, 1, kSettle)), 0.01f);
}

}  // namespace
}  // namespace kb::test
