// The city's traffic, headless: one frame of the engine (the traffic's driving, its
// kinematic bodies in the physics step, the headless renderer gathering its batched draws)
// with 5 to 40 cars driving the shipped city's lanes round a camera in the middle of town.
// The cost per added car comes out as the slope of the frame time (the "BigO" line), and
// each run reports the cars it kept and the draws they took.
#include <benchmark/benchmark.h>

#include "city_street.h"

namespace {

using namespace kb;

void BM_TrafficFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  bench::CityStreet city({cars});
  for (auto _ : state) city.engine.Tick(1.0f / 60.0f);
  state.SetComplexityN(cars);
  state.counters["cars"] = static_cast<double>(city.traffic->cars().size());
  state.counters["batched_draws"] = city.renderer.stats().dynamicBatchDraws;
  state.counters["draws"] = city.renderer.stats().drawCalls;
}
BENCHMARK(BM_TrafficFrame)
    ->Arg(5)
    ->DenseRange(10, 40, 10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
