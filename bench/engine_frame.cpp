// The cost of one engine frame and of delayed-call bookkeeping.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace {

class Idle : public kb::Behaviour {
  KB_BEHAVIOUR(Idle)
  KB_INVOCABLE(Idle, Later)
 public:
  void Update() override { ++frames; }
  void Later() {}
  int frames = 0;
};

// 10,000 objects, 1,000 of them with a behaviour that updates, and 1,000 pending calls.
void BM_Frame10kObjects(benchmark::State& state) {
  kb::log::SetQuiet(true);
  kb::Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto& go = engine.CreateObject("Object" + std::to_string(i));
    if (i % 10 == 0) go.AddComponent<Idle>().Invoke("Later", 1e6f);
  }
  engine.Tick(1.0f / 60);
  for (auto _ : state) engine.Tick(1.0f / 60);
  state.counters["objects"] = static_cast<double>(engine.objectCount());
  state.counters["pending_calls"] = static_cast<double>(engine.pendingInvokeCount());
}
BENCHMARK(BM_Frame10kObjects)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Scheduling and cancelling one call with n others pending: grows as log n.
void BM_ScheduleAndCancel(benchmark::State& state) {
  kb::Engine engine;
  auto& holder = engine.CreateObject("Holder").AddComponent<Idle>();
  for (int i = 0; i < state.range(0); ++i) {
    auto& b = engine.CreateObject("B").AddComponent<Idle>();
    b.Invoke("Later", 1.0f + static_cast<float>(i % 997));
  }
  for (auto _ : state) {
    holder.Invoke("Later", 500.0f);
    holder.CancelInvoke("Later");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScheduleAndCancel)
    ->RangeMultiplier(8)
    ->Range(64, 262144)
    ->Complexity(benchmark::oLogN);

}  // namespace

BENCHMARK_MAIN();
