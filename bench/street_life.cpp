// The city's street life, headless: one frame of the engine on the shipped city (its
// buildings and kerbs among the static colliders, which the pedestrians' lines of sight
// meet) with N traffic cars and M pedestrians round a camera looking up an avenue: the
// managers' work, the cars' bodies in the physics step and the headless renderer
// gathering the batched draws. Each run reports how many cars and people it kept and the
// draws of the frame; the cost of the street life is a run's time less the empty city's
// (0 cars, 0 people), and the cost per added car or person the slope along a row.
#include <benchmark/benchmark.h>

#include "city_street.h"

namespace {

using namespace kb;

void BM_StreetFrame(benchmark::State& state) {
  bench::CityStreet street(
      {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, {2.5f, 3, -150}});
  for (auto _ : state) street.engine.Tick(1.0f / 60.0f);
  state.counters["cars"] = static_cast<double>(street.traffic->cars().size());
  state.counters["people"] = static_cast<double>(street.people->pedestrians().size());
  state.counters["draws"] = street.renderer.stats().drawCalls;
  state.counters["batched_draws"] = street.renderer.stats().dynamicBatchDraws;
}
// The empty city, the cars alone in steps of 10, then 30 cars with 10 to 40 people.
BENCHMARK(BM_StreetFrame)
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({20, 0})
    ->Args({30, 0})
    ->Args({40, 0})
    ->Args({30, 10})
    ->Args({30, 20})
    ->Args({30, 30})
    ->Args({30, 40})
    ->Args({0, 40})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
