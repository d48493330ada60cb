// The city's traffic, headless: one frame of the engine (the traffic's driving, its
// kinematic bodies in the physics step, the headless renderer gathering its batched draws)
// with 5 to 40 cars driving the shipped city's lanes round a camera in the middle of town.
// The cost per added car comes out as the slope of the frame time (the "BigO" line), and
// each run reports the cars it kept and the draws they took.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/traffic/TrafficCar.h"
#include "content/traffic/TrafficManager.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene.h"

namespace {

using namespace kb;

struct City {
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  Renderer renderer;
  Physics physics;
  Engine engine;
  content::TrafficManager* traffic = nullptr;

  explicit City(int cars) {
    log::SetQuiet(true);
    Screen::SetSize(1280, 720);
    engine.services().prefs = prefs.get();
    engine.services().renderer = &renderer;
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    engine.AddModule(&renderer);
    renderer.quality().SetQualityLevel(2);
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({2.5f, 2, -60});
    cam.transform().LookAt({2.5f, 1, 100});
    cam.AddComponent<Camera>().farClipPlane = 900;
    traffic = &engine.CreateObject("Traffic").AddComponent<content::TrafficManager>();
    traffic->density = cars;
    // Let the town fill and the cars spread out along the streets.
    for (int i = 0; i < 60 * 20; ++i) engine.Tick(1.0f / 60.0f);
  }
};

void BM_TrafficFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  City city(cars);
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
