// What the driving package and the route follower add to a physics step: the player's
// car driving hard (throttle, steering, gear changes) and a car on a looped route, among
// 500 static boxes on a ground mesh, against the same bodies left to the physics alone.
#include "platform/packages/vehicle/vehicle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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
    auto quad = std::make_shared<CollisionMesh>();
    quad->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    engine.CreateObject("Ground").AddComponent<MeshCollider>().setMesh(quad);
    for (int i = 0; i < 500; ++i) {
      GameObject& b = engine.CreateObject("Box" + std::to_string(i));
      b.transform().setPosition({-300.0f + (i % 25) * 25.0f, 1, 40.0f + (i / 25) * 25.0f});
      b.AddComponent<BoxCollider>().setSize({4, 2, 4});
    }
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
    GameObject& root = engine.CreateObject("Car");
    root.transform().setPosition(pos);
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.setMass(1400);
    rb.setCenterOfMass({0, 0.3f, 0});
    GameObject& shell = engine.CreateObject("Body", &root.transform());
    shell.transform().setLocalPosition({0, 0.75f, 0});
    shell.AddComponent<BoxCollider>().setSize({1.8f, 0.8f, 4.3f});
    CarController& c = root.AddComponent<CarController>();
    c.playerControlled = false;
    c.setEnabled(driven);
    auto wheel = [&](const char* name, float x, float z) {
      GameObject& w = engine.CreateObject(name, &root.transform());
      w.transform().setLocalPosition({x, 0.3f, z});
      WheelCollider& wc = w.AddComponent<WheelCollider>();
      wc.radius = 0.33f;
      return Ref<WheelCollider>(wc);
    };
    c.frontLeft = wheel("FL", -0.78f, 1.3f);
    c.frontRight = wheel("FR", 0.78f, 1.3f);
    c.rearLeft = wheel("RL", -0.78f, -1.3f);
    c.rearRight = wheel("RR", 0.78f, -1.3f);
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
