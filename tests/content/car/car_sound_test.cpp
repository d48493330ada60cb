// The player's car's sounds, heard through a loopback device: the engine's note rises with
// the speed, a hard stop squeals, the rolling noise follows the speed, a wall hit crashes,
// and the Sound switch silences all of it.
#include "content/car/car_sound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/vehicle/CarSound.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_fixture.h"
#include "platform/packages/vehicle/car_fixture.h"
#include "platform/prefs/prefs.h"

namespace kb::test {
namespace {

struct SoundWorld : CarWorld {
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  AudioSystem audio{engine};
  SoundBank bank;
  game::CarSound* sound = nullptr;

  SoundWorld() {
    log::SetQuiet(true);
    EXPECT_TRUE(audio.CreateLoopback(kRate));
    engine.services().audio = &audio;
    engine.services().prefs = prefs.get();
    engine.AddModule(&audio);
    content::AddCarSound(engine, *car, content::CarSoundClips::From(bank));
    sound = car->GetComponent<game::CarSound>();
    // The player's ears a few metres behind the car, as the camera is.
    GameObject& ears = engine.CreateObject("Ears", &car->transform());
    ears.transform().setLocalPosition({0, 2, -6});
    ears.AddComponent<AudioListener>();
  }
  ~SoundWorld() { log::SetQuiet(false); }

  /// Runs `seconds` of game time, mixing the sound of each frame; returns the left channel.
  std::vector<float> Listen(float seconds) {
    std::vector<float> out;
    for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
      Frame();
      std::vector<float> mix = audio.Render(kRate / 60);
      for (size_t k = 0; k < mix.size(); k += 2) out.push_back(mix[k]);
    }
    return out;
  }
  bool Playing(const char* child) const {
    Transform* t = car->transform().Find(child);
    return t && t->gameObject().GetComponent<AudioSource>()->isPlaying();
  }
};

/// The engine's firing note: the strongest tone between 30 and 150 Hz.
float EngineNote(const std::vector<float>& x) {
  float best = 0, hz = 0;
  for (float f = 30; f <= 150; f += 1) {
    const float level = ToneLevel(x, f);
    if (level > best) best = level, hz = f;
  }
  return hz;
}

TEST(CarSound, TheEngineNoteRisesWithSpeedAndAHardStopSqueals) {
  SoundWorld w;
  w.Run(1);
  const float idle = EngineNote(w.Listen(0.5f));
  EXPECT_TRUE(w.Playing("EngineSound"));
  EXPECT_FALSE(w.Playing("RollingSound")) << "standing still";
  w.controller->input = {0, 1, 0, false};
  w.RunUntil([&] { return w.controller->rpm() > 4500; }, 10);  // high in first gear
  const float revving = EngineNote(w.Listen(0.25f));
  EXPECT_TRUE(w.Playing("RollingSound"));
  AudioSource* rolling = w.sound->rolling.get();
  const float slowRoll = rolling->volume(), slowPitch = rolling->pitch();
  std::printf("[sound] engine note at idle %.0f Hz, high in first gear %.0f Hz\n", idle, revving);
  EXPECT_GT(revving, idle * 1.5f);
  w.RunUntil([&] { return w.speedKmh() > 100; }, 20);
  EXPECT_FALSE(w.Playing("SkidSound")) << "no squeal while the tyres grip";
  EXPECT_GT(rolling->volume(), slowRoll * 1.5f) << "the road is louder at speed";
  EXPECT_GT(rolling->pitch(), slowPitch);
  const float cruising = ToneLevel(w.Listen(0.25f), 850);

  w.controller->input = {0, 0, 1, false};  // stand on the brake
  const std::vector<float> stop = w.Listen(0.5f);
  EXPECT_TRUE(w.Playing("SkidSound"));
  EXPECT_GT(w.sound->squeal(), 0.5f);
  EXPECT_GT(ToneLevel(stop, 850 * 1.08f) + ToneLevel(stop, 850), 4 * cruising)
      << "the squeal's 850 Hz note should stand out";
  w.RunUntil([&] { return w.speedKmh() < 0.5f; }, 10);
  w.controller->input = {};  // (held on at a standstill, the brake would reverse)
  w.Listen(0.2f);
  EXPECT_FALSE(w.Playing("SkidSound"));
  EXPECT_FALSE(w.Playing("RollingSound"));
}

TEST(CarSound, TheGearChangeDipsTheEngineAndTheSoundSwitchSilencesTheCar) {
  SoundWorld w;
  w.Run(1);
  w.controller->input = {0, 1, 0, false};
  AudioSource* engine = w.sound->engine.get();
  float before = 0;
  w.RunUntil(
      [&] {
        if (!w.controller->shifting()) before = engine->volume();
        return w.controller->shifting();
      },
      10);
  w.Run(0.2f);
  EXPECT_LT(engine->volume(), before * 0.8f) << "the change up should dip the engine";

  const float loud = Rms(w.Listen(0.3f));
  EXPECT_GT(loud, 0.01f);
  w.prefs->SetInt("Sound", 0);
  w.Listen(0.1f);  // the switch reaches the mix with the next frame
  const float muted = Rms(w.Listen(0.3f));
  EXPECT_LT(muted, loud * 0.01f);
  EXPECT_TRUE(engine->isPlaying()) << "muted, not stopped: it comes back when switched on";
  w.prefs->SetInt("Sound", 1);
  w.Listen(0.1f);
  EXPECT_GT(Rms(w.Listen(0.3f)), loud * 0.5f);
}

TEST(CarSound, TheEngineIsHeardFromWhereTheCarIs) {
  SoundWorld w;
  Transform& ears = w.car->transform().Find("Ears")->gameObject().transform();
  ears.SetParent(nullptr);
  // The listener 6 m to the car's right, facing the way the car does: the car is on its left.
  ears.SetPositionAndRotation(w.position() + Vector3(6, 1, 0), Quaternion::identity());
  w.Run(0.5f);
  std::vector<float> left, right;
  for (int i = 0; i < 20; ++i) {
    w.Frame();
    std::vector<float> mix = w.audio.Render(kRate / 60);
    for (size_t k = 0; k + 1 < mix.size(); k += 2) {
      left.push_back(mix[k]);
      right.push_back(mix[k + 1]);
    }
  }
  EXPECT_GT(Rms(left), 1.5f * Rms(right));
}

TEST(CarSound, AWallHitPlaysACrash) {
  SoundWorld w;
  GameObject& wall = w.engine.CreateObject("Wall");
  wall.transform().setPosition({0, 1, 40});
  wall.AddComponent<BoxCollider>().setSize({20, 2, 1});
  w.Run(1);
  w.controller->input = {0, 1, 0, false};
  bool crashed = false;
  for (int i = 0; i < 8 * 60 && !crashed; ++i) {
    w.Frame();
    w.audio.Render(kRate / 60);
    for (AudioSource* s : w.car->GetComponents<AudioSource>())
      if (s->isPlaying() && s->clip()->name().rfind("crash", 0) == 0) crashed = true;
  }
  EXPECT_TRUE(crashed);
}

}  // namespace
}  // namespace kb::test
