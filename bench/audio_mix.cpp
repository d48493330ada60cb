// Per-frame cost of the audio service on the null device: a driving scene's worth of
// sources (four car loops per car, crashes and UI one-shots, music), positional and
// moving, for one 60 Hz frame of Animate + mixing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/sound/sound_bank.h"
#include "platform/audio/audio.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene.h"

namespace kb {
namespace {

// Everything before the timed loop is setup, built afresh on each call of this function; the loop
// then moves the cars, sets a pitch on each and ticks the engine, so the figure includes those
// small updates as well as the mixing.
void BM_AudioFrame(benchmark::State& state) {
  const int cars = int(state.range(0));
  log::SetQuiet(true);
  Engine engine;
  AudioSystem audio(engine);
  audio.OpenNull(44100);
  engine.services().audio = &audio;
  engine.AddModule(&audio);
  SoundBank bank;
  bank.Build();
  auto mixer = AudioMixer::CreateDefault();
  engine.CreateObject("camera").AddComponent<AudioListener>();

  auto& music = engine.CreateObject("music").AddComponent<AudioSource>();
  music.setClip(bank.Get(SoundBank::kGameplayMusic));
  music.setLoop(true);
  music.setOutputAudioMixerGroup(mixer->FindGroup("Music"));
  music.Play();
  std::vector<GameObject*> carObjects;
  const char* loops[4] = {SoundBank::kEngine, SoundBank::kSkid, SoundBank::kRolling,
                          SoundBank::kBump};
  // Four looping sources per car: the argument 8 gives 32 loops playing beside the music.
  for (int c = 0; c < cars; ++c) {
    GameObject& car = engine.CreateObject("car");
    carObjects.push_back(&car);
    for (const char* name : loops) {
      auto& s = car.AddComponent<AudioSource>();
      s.setClip(bank.Get(name));
      s.setLoop(true);
      s.setSpatialBlend(0.8f);
      s.setOutputAudioMixerGroup(mixer->FindGroup("SFX"));
      s.Play();
    }
  }
  auto& ui = engine.CreateObject("ui").AddComponent<AudioSource>();
  int frame = 0;
  for (auto _ : state) {
    for (size_t c = 0; c < carObjects.size(); ++c) {
      // Cars circle the origin at radius 20, one radian apart. A step of 0.01 rad per frame is 0.2
      // units, or 12 units a second at 60 frames, so positions change every frame.
      float a = 0.01f * float(frame) + float(c);
      carObjects[c]->transform().setPosition({20 * std::cos(a), 0, 20 * std::sin(a)});
      // The pitch swings between 0.5 and 1.2 as the car goes round, so it too changes from frame
      // to frame.
      carObjects[c]->GetComponents<AudioSource>()[0]->setPitch(0.5f +
                                                               0.7f * std::fabs(std::sin(a)));
    }
    // One click on frame 0 and then every 30 frames, half a second of game time.
    if (frame % 30 == 0) ui.PlayOneShot(bank.Get(SoundBank::kButtonClick));
    engine.Tick(1.0f / 60);
    ++frame;
  }
  // Read once after the loop, so it is the count left by the last frame, not an average.
  state.counters["voices"] = double(audio.activeVoiceCount());
}
BENCHMARK(BM_AudioFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kb

BENCHMARK_MAIN();
