// The audio service around the sources: the null device timed by the game's frames,
// pausing everything, running without any audio service, and device changes.

#include <cstdlib>

#include "audio_fixture.h"

namespace kb::test {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(AudioNullDevice, PlayingStateFollowsTheFrames) {
  // At the rate the game opens it with, and at a common one.
  for (int rate : {AudioSystem::kNullSampleRate, 22050}) {
    SCOPED_TRACE(rate);
    Engine engine;
    AudioSystem audio(engine);
    ASSERT_TRUE(audio.OpenNull(rate));
    EXPECT_EQ(audio.device(), AudioSystem::Device::Null);
    EXPECT_EQ(audio.sampleRate(), rate);
    engine.services().audio = &audio;
    engine.AddModule(&audio);
    auto& src = engine.CreateObject("coin").AddComponent<AudioSource>();
    src.setClip(Tone(880, 0.1f));
    src.Play();
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);  // 0.083 s
    EXPECT_TRUE(src.isPlaying());
    for (int i = 0; i < 2; ++i) engine.Tick(kFrame);  // 0.117 s
    EXPECT_FALSE(src.isPlaying());
  }
}

TEST(AudioNullDevice, OpenDeviceWithoutASoundCardFallsBackWithOneInfoLine) {
  // OpenAL's silent driver alone counts as no sound card.
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  LogCapture log;
  Engine engine;
  AudioSystem audio(engine);
  EXPECT_FALSE(audio.OpenDevice());
  EXPECT_EQ(audio.device(), AudioSystem::Device::Null);
  EXPECT_EQ(log.Count(log::Level::Info), 1);
  EXPECT_TRUE(log.Contains("null device"));
  EXPECT_EQ(log.Count(log::Level::Error), 0);
}

TEST(AudioWithoutService, SourcesStillKeepTheirPlayingState) {
  Engine engine;  // no audio service at all, as in game unit tests
  auto& src = engine.CreateObject("skid").AddComponent<AudioSource>();
  src.setClip(Tone(440, 0.1f));
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  for (int i = 0; i < 7; ++i) engine.Tick(kFrame);
  EXPECT_FALSE(src.isPlaying());

  src.setLoop(true);
  src.Play();
  for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
  EXPECT_TRUE(src.isPlaying());
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
}

using PauseTest = LoopbackScene;

TEST_F(PauseTest, PauseHoldsEverythingAndResumeGoesOn) {
  auto& src = MakeSource("music", Tone(440, 0.3f));
  src.Play();
  Listen(0.1f);
  audio.PauseAll();
  audio.PauseAll();
  EXPECT_LT(Peak(Listen(0.5f)), 1e-6f);
  EXPECT_TRUE(src.isPlaying());  // held, not stopped
  audio.ResumeAll();
  EXPECT_GT(Rms(Channel(Listen(0.1f), 0)), 0.1f);
  Listen(0.15f);  // 0.35 s of playing in all
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(PauseTest, MasterVolumeScalesTheMix) {
  auto& src = MakeSource("music", Tone(440, 2.0f));
  src.Play();
  float full = Rms(Channel(Listen(0.1f), 0, 480));
  audio.setVolume(0.25f);
  Listen(0.05f);
  EXPECT_NEAR(Rms(Channel(Listen(0.1f), 0, 480)), full * 0.25f, full * 0.02f);
}

TEST_F(PauseTest, ChangingTheDeviceStopsWhatPlayedAndKeepsWorking) {
  auto& src = MakeSource("music", Tone(440, 2.0f));
  src.Play();
  ASSERT_TRUE(audio.CreateLoopback(kRate));
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  EXPECT_GT(Rms(Channel(Listen(0.1f), 0, 480)), 0.1f);
}

TEST_F(PauseTest, ManyOneShotsReuseVoices) {
  auto& src = MakeSource("coins");
  auto blip = Tone(1200, 0.01f);
  for (int i = 0; i < 400; ++i) {  // more than the device has voices, one after another
    src.PlayOneShot(blip);
    Listen(0.02f);
    engine.Tick(kFrame);
  }
  EXPECT_EQ(audio.activeVoiceCount(), 0u);
  src.PlayOneShot(blip);
  EXPECT_TRUE(src.isPlaying());
}

TEST(AudioLifetime, SourcesOutliveTheServiceSafely) {
  Engine engine;
  AudioSource* src = nullptr;
  {
    AudioSystem audio(engine);
    ASSERT_TRUE(audio.CreateLoopback(kRate));
    engine.services().audio = &audio;
    engine.AddModule(&audio);
    src = &engine.CreateObject("horn").AddComponent<AudioSource>();
    src->setClip(Tone(440, 1.0f));
    src->Play();
  }
  EXPECT_EQ(engine.services().audio, nullptr);
  EXPECT_FALSE(src->isPlaying());
  engine.Tick(kFrame);
  src->Play();  // clock-timed from here on
  EXPECT_TRUE(src->isPlaying());
}

}  // namespace
}  // namespace kb::test
