// What the driving package and the route follower add to a physics step: the player's
// car driving hard (throttle, steering, gear changes) and a car on a looped route, among
// 500 static boxes on a ground mesh, against the same bodies left to the physics alone.
#include "platform/packages/vehicle/vehicle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "drive_scene.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"

namespace {

using namespace kb;

struct FreeDrive {
  Physics physics;
  Engine engine;
  CarController* car = nullptr;

  explicit FreeDrive(bool driven) {
    log::SetQuiet(true);
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    bench::AddGroundAndBoxes(engine, 500, {4, 2, 4}, "Box");
    car = &BuildCar({0, 0.15f, -400}, driven);  // circles well clear of the boxes
    GameObject& runner = engine.CreateObject("Runner");
    GameObject& shell = engine.CreateObject("Shell", &runner.transform());
    shell.transform().setLocalPosition({0, 0.75f, 0});
    shell.AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4.2f});
    if (driven) {
      WaypointMover& m = runner.AddComponent<WaypointMover>();
      m.points = {{-320, 0, 0}, {-320, 0, 30}, {320, 0, 30}, {320, 0, 0}};
      m.speed = 25;
    }
    for (int i = 0; i < 100; ++i) engine.Tick(0.02f);  // settled and under way
  }
  ~FreeDrive() { engine.Shutdown(); }

  CarController& BuildCar(const Vector3& pos, bool driven) {
    CarController& c = bench::AddCar(engine, pos);
    c.setEnabled(driven);
    c.input = {0.3f, 0.6f, 0, false};  // round and round, with gear changes
    return c;
  }
};

// One frame of one fixed step, with the controller and the mover at work.
void BM_StepDrivenCars(benchmark::State& state) {
  FreeDrive scene(true);
  for (auto _ : state) scene.engine.Tick(0.02f);
  state.counters["kmh"] = scene.car->speedKmh();
}
BENCHMARK(BM_StepDrivenCars)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same bodies, wheels and boxes with neither the controller nor the mover.
void BM_StepIdleCars(benchmark::State& state) {
  FreeDrive scene(false);
  for (auto _ : state) scene.engine.Tick(0.02f);
}
BENCHMARK(BM_StepIdleCars)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Placing a point on a 200-point looped route with rounded corners.
void BM_RouteSample(benchmark::State& state) {
  std::vector<Vector3> pts;
  for (int i = 0; i < 200; ++i)
    pts.push_back({100 * std::cos(i * 0.0314f), 0, 100 * std::sin(i * 0.0314f) + (i % 2) * 3.0f});
  WaypointPath path(pts, true, 5);
  float s = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.At(s));
    s += 0.37f;
  }
}
BENCHMARK(BM_RouteSample);

}  // namespace

BENCHMARK_MAIN();
