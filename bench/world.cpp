// The driving scene's world: drawing up the city, turning it into geometry (once a run),
// making its materials, and what every load of the scene pays again: a copy of the
// environment (objects, renderers, colliders, merged geometry) and of the player's car,
// with the first physics step that puts their colliders in the world. Also a route across
// town, which the autopilot asks for, and reading the level table.

#include <benchmark/benchmark.h>

#include "content/car/player_car.h"
#include "content/world/city_art.h"
#include "content/world/city_model.h"
#include "content/world/city_plan.h"
#include "content/world/environment.h"
#include "content/world/level_table.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"

namespace {

using namespace kb;

void BM_CityPlan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::MakeCityPlan());
}
BENCHMARK(BM_CityPlan)->Unit(benchmark::kMillisecond);

void BM_CityGeometry(benchmark::State& state) {
  const content::CityPlan& plan = content::City();
  for (auto _ : state) benchmark::DoNotOptimize(content::BuildCityModel(plan));
  auto model = content::BuildCityModel(plan);
  size_t triangles = 0;
  for (const auto& p : model->pieces)
    if (p.mesh) triangles += static_cast<size_t>(p.mesh->triangleCount());
  state.counters["pieces"] = static_cast<double>(model->pieces.size());
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["solidTriangles"] = static_cast<double>(model->solid->indices.size() / 3);
}
BENCHMARK(BM_CityGeometry)->Unit(benchmark::kMillisecond);

void BM_CityMaterials(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::CityArt());
}
BENCHMARK(BM_CityMaterials)->Unit(benchmark::kMillisecond);

// One load of the scene's world: environment and car copied into a fresh engine, merged,
// and the first step taken. The geometry and materials are the run's, made before.
void BM_EnvironmentAndCarCopy(benchmark::State& state) {
  auto art = std::make_shared<content::CityArt>();
  content::CityGeometry();
  const Template env = content::EnvironmentTemplate(art);
  const Template car = content::PlayerCarTemplate();
  int colliders = 0;
  size_t batches = 0;
  for (auto _ : state) {
    Physics physics;
    Renderer renderer;
    Engine engine;
    engine.services().physics = &physics;
    engine.services().renderer = &renderer;
    engine.AddModule(&physics);
    engine.AddModule(&renderer);
    engine.Instantiate(env);
    engine.Instantiate(car, {2.5f, 0.2f, -150}, Quaternion::identity());
    engine.Tick(1 / 60.f);
    colliders = physics.colliderCount();
    batches = renderer.staticBatchCount();
    state.PauseTiming();
    engine.Shutdown();
    state.ResumeTiming();
  }
  state.counters["colliders"] = colliders;
  state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(BM_EnvironmentAndCarCopy)->Unit(benchmark::kMillisecond);

void BM_RouteAcrossTown(benchmark::State& state) {
  const content::RoadGraph& roads = content::CityRoads();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        roads.LaneRoute({-290, 0, -150}, {150, 0, 290}, content::city::kLaneOffset));
}
BENCHMARK(BM_RouteAcrossTown)->Unit(benchmark::kMicrosecond);

void BM_NearestRoad(benchmark::State& state) {
  const content::RoadGraph& roads = content::CityRoads();
  float x = 0;
  for (auto _ : state) {
    x = x > 300 ? -300 : x + 7.3f;
    benchmark::DoNotOptimize(roads.Nearest({x, 0, 0.5f * x}));
  }
}
BENCHMARK(BM_NearestRoad)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelTable(benchmark::State& state) {
  const std::string path = content::ShippedLevelTablePath();
  for (auto _ : state) benchmark::DoNotOptimize(content::LoadLevelTable(path));
}
BENCHMARK(BM_LoadLevelTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
