// The driving screen's maps, on the game as it runs while the autopilot drives the free
// map's untimed checkpoint run (so the way to the next gate is drawn too):
//  - the maps' own work each frame (the marks' positions, the way along the roads, laying
//    out the corner map's picture, markers and dots), and the look through the scene for
//    what to mark that they do twice a second, headless;
//  - what the corner map adds to a whole frame drawn by real GL on this machine's software
//    rasteriser at 1280x720 (LP_NUM_THREADS=2 unless set): frames with the map shown and
//    hidden, taken in turns, their medians and the difference (skipped without GL).
#include "content/gameplay/minimap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/scenes.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace kb;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

/// A run of free drive with the autopilot sent to the untimed checkpoint run.
struct FreeRun {
  explicit FreeRun(const std::string& backend) {
    prefsPath = "/tmp/kerbside_bench_minimap_" + backend + ".sqlite3";
    for (const char* s : {"", "-wal", "-shm", "-journal"}) std::remove((prefsPath + s).c_str());
    {
      auto p = Prefs::Open(prefsPath);
      p->SetInt("isFreeMode", 1);
      p->Flush();
    }
    AppOptions o;
    o.backend = backend;
    o.scene = "Gameplay";
    o.autopilot = true;
    o.job = "checkpoints";
    o.prefsPath = prefsPath;
    o.settingsPath = "/tmp/kerbside_bench_minimap_no_settings.json";
    o.quiet = true;
    o.seed = 7;
    o.vsync = false;
    app = std::make_unique<Application>(o);
    started = app->Start([this](Engine& e) { content::RegisterScenes(e, assets); });
  }
  ~FreeRun() { app.reset(); }
  Engine& engine() { return app->engine(); }
  /// Drives until the run is under way: the next gate is on the map with the way to it.
  content::Minimap* UnderWay() {
    for (int i = 0; i < 60 * 60; ++i) {
      app->Frame();
      auto* map = engine().FindObjectOfType<content::Minimap>();
      if (map && map->way().size() > 2 && engine().time().time() > 20) return map;
    }
    return nullptr;
  }
  content::Assets assets;
  std::string prefsPath;
  std::unique_ptr<Application> app;
  bool started = false;
};

void BM_MinimapLayout(benchmark::State& state) {
  FreeRun run("headless");
  content::Minimap* map = run.started ? run.UnderWay() : nullptr;
  if (!map) {
    state.SkipWithError("the run never got under way");
    return;
  }
  for (auto _ : state) map->LateUpdate();
  state.counters["marks"] = static_cast<double>(map->marks().size());
  state.counters["way_points"] = static_cast<double>(map->way().size());
}
BENCHMARK(BM_MinimapLayout)->Unit(benchmark::kMicrosecond);

// Looking through the scene for what to mark, which the maps do twice a second.
void BM_MinimapFind(benchmark::State& state) {
  FreeRun run("headless");
  content::Minimap* map = run.started ? run.UnderWay() : nullptr;
  if (!map) {
    state.SkipWithError("the run never got under way");
    return;
  }
  for (auto _ : state) map->Find();
}
BENCHMARK(BM_MinimapFind)->Unit(benchmark::kMicrosecond);

void BM_MinimapInAFrameOffscreen(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  FreeRun run("offscreen");
  content::Minimap* map = run.started ? run.UnderWay() : nullptr;
  GameObject* corner = run.engine().Find("GameplayCanvas/Hud/Minimap");
  if (!map || !corner) {
    state.SkipWithError("no offscreen GL here, or the run never got under way");
    return;
  }
  std::vector<double> shown, hidden;
  bool on = true;
  for (auto _ : state) {
    // Forty frames each way in turn, so that both see the same stretch of driving.
    for (int i = 0; i < 40; ++i) {
      auto t0 = Clock::now();
      run.app->Frame();
      const double d = std::chrono::duration<double>(Clock::now() - t0).count();
      (on ? shown : hidden).push_back(d);
    }
    on = !on;
    corner->SetActive(on);
    map->setEnabled(on);
  }
  const double a = Median(shown), b = Median(hidden);
  state.counters["frame_ms_shown"] = a * 1e3;
  state.counters["frame_ms_hidden"] = b * 1e3;
  state.counters["minimap_ms"] = (a - b) * 1e3;
}
BENCHMARK(BM_MinimapInAFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
