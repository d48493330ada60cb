// Start-up cost of the generated sounds: the whole bank (serial and on worker threads)
// and each clip on its own. The target for the whole bank is well under 100 ms.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "content/sound/sound_bank.h"
#include "content/sound/sound_clips.h"

namespace kb {
namespace {

void BM_SoundBankBuild(benchmark::State& state) {
  const int threads = int(state.range(0));
  for (auto _ : state) {
    SoundBank bank;
    bank.Build(threads);
    benchmark::DoNotOptimize(bank.Get(SoundBank::kCoin));
  }
  state.SetLabel(threads == 1 ? "serial" : "workers");
}
BENCHMARK(BM_SoundBankBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Clip(benchmark::State& state, std::function<AudioClipPtr()> make) {
  size_t samples = 0;
  for (auto _ : state) {
    AudioClipPtr c = make();
    samples = size_t(c->samples());
    benchmark::DoNotOptimize(c);
  }
  state.counters["samples"] = double(samples);
}
BENCHMARK_CAPTURE(BM_Clip, menu_music, sound::MakeMenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, gameplay_music, sound::MakeGameplayMusic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, engine, sound::MakeEngineLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, skid, sound::MakeSkid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Clip, crash_strong, [] {
  return sound::MakeStrongCrash(1);
})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kb

BENCHMARK_MAIN();
