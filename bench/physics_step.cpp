// One physics step of a scene shaped like the free-drive map, through the engine's physics
// service and, side by side, through a plain Bullet loop stepping the same bodies.
//
// The scene: a 400 m ground mesh, 500 static boxes (buildings, kerbs, posts), 60 trigger
// zones (coins, checkpoints, starters), the player's car on four wheels driving a circle,
// and a route-following car (two colliders, no body) moved by its transform every step.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "plain_bullet_map.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene.h"

namespace {

using namespace kb;

constexpr float kDt = 0.02f;
constexpr int kGrid = 40;       // ground quads per side
constexpr float kGround = 400;  // metres per side

Vector3 BoxPosition(int i) {  // 25 x 20 grid, 14 m apart, clear of the driving circle
  return {-175.0f + (i % 25) * 14.0f, 1.5f, 60.0f + (i / 25) * 14.0f};
}
Vector3 TriggerPosition(int i) {  // a ring of 60 around the middle
  const float a = i * 2 * Mathf::PI / 60;
  return {std::cos(a) * 45, 1.5f, std::sin(a) * 45};
}
/// The route-following car's position after `step` steps.
Vector3 RoutePosition(int step) {
  const btVector3 p = bench::RouteAt(step, kDt);
  return {p.x(), p.y(), p.z()};
}
void GroundMesh(std::vector<Vector3>& v, std::vector<uint32_t>& idx) {
  for (int z = 0; z <= kGrid; ++z)
    for (int x = 0; x <= kGrid; ++x)
      v.push_back({-kGround / 2 + x * kGround / kGrid, 0, -kGround / 2 + z * kGround / kGrid});
  for (int z = 0; z < kGrid; ++z)
    for (int x = 0; x < kGrid; ++x) {
      const uint32_t a = z * (kGrid + 1) + x, b = a + 1, c = a + kGrid + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
}

// ---------------------------------------------------------------------------------------
// Through the engine.

struct EngineScene {
  Physics physics;
  Engine engine;
  GameObject* route = nullptr;
  WheelCollider* wheels[4] = {};
  int step = 0;

  EngineScene() {
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    auto mesh = std::make_shared<CollisionMesh>();
    GroundMesh(mesh->vertices, mesh->indices);
    engine.CreateObject("Ground").AddComponent<MeshCollider>().setMesh(mesh);
    for (int i = 0; i < 500; ++i) {
      GameObject& b = engine.CreateObject("Building");
      b.transform().setPosition(BoxPosition(i));
      b.AddComponent<BoxCollider>().setSize({2, 3, 2});
    }
    for (int i = 0; i < 60; ++i) {
      GameObject& t = engine.CreateObject("Coin");
      t.transform().setPosition(TriggerPosition(i));
      auto& box = t.AddComponent<BoxCollider>();
      box.setSize({4, 3, 4});
      box.setIsTrigger(true);
    }
    // The player's car.
    GameObject& car = engine.CreateObject("Player");
    car.transform().setPosition({0, 0.3f, 0});
    GameObject& shell = engine.CreateObject("Body", &car.transform());
    shell.transform().setLocalPosition({0, 0.75f, 0});
    shell.AddComponent<BoxCollider>().setSize({1.8f, 0.6f, 4});
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    rb.setMass(1400);
    rb.setCenterOfMass({0, 0.35f, 0});
    const Vector3 at[4] = {
        {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = engine.CreateObject("Wheel", &car.transform());
      w.transform().setLocalPosition(at[i]);
      wheels[i] = &w.AddComponent<WheelCollider>();
      wheels[i]->steerAngle = i < 2 ? 8.0f : 0.0f;
      wheels[i]->motorTorque = i >= 2 ? 250.0f : 0.0f;
    }
    // The route-following car: colliders only.
    route = &engine.CreateObject("Fleeing");
    route->transform().setPosition(RoutePosition(0));
    GameObject& chassis = engine.CreateObject("Chassis", &route->transform());
    chassis.AddComponent<BoxCollider>().setSize({1.8f, 0.6f, 4});
    GameObject& cabin = engine.CreateObject("Cabin", &route->transform());
    cabin.transform().setLocalPosition({0, 0.6f, -0.3f});
    cabin.AddComponent<BoxCollider>().setSize({1.6f, 0.6f, 2});
    for (int i = 0; i < 100; ++i) Step();  // settle and get going
  }

  void Step() {
    ++step;
    route->transform().setPosition(RoutePosition(step));
    physics.FixedStep(kDt);
    physics.AfterFixedStep();
  }
};

void BM_EngineStep(benchmark::State& state) {
  log::SetQuiet(true);
  EngineScene scene;
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

// ---------------------------------------------------------------------------------------
// Plain Bullet: the same shapes, the car as Bullet's own ray-cast vehicle.

bench::PlainBulletMap::Shape SameBodies(bool refreshStill) {
  bench::PlainBulletMap::Shape shape;
  shape.boxes = 500;
  shape.triggers = 60;
  shape.meshes = 1;
  shape.meshTriangles = 2 * kGrid * kGrid;
  shape.routeCar = true;
  shape.refreshStill = refreshStill;
  return shape;
}

void BM_PlainBulletStep(benchmark::State& state) {
  bench::PlainBulletMap scene(SameBodies(state.range(0) == 0));
  for (auto _ : state) scene.Step(kDt);
}
// /0: Bullet's defaults; /1: still objects' bounds left alone, as the engine does.
BENCHMARK(BM_PlainBulletStep)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
