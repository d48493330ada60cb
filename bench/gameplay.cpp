// Driving-scene figures, headless, on the game as it runs (the app with all its services):
//  - building the "Gameplay" scene for career level 1: the scene data, then the first
//    frames in which the controller copies the city and the car in (a restart or "next"
//    costs this); and a cold start of a run into the scene, art and sound included;
//  - one frame of the free-drive map while the autopilot drives a checkpoint run, split
//    into physics, UI, rendering (the headless renderer records its draws), animation and
//    audio, and the rest: the behaviours' logic and the engine's own bookkeeping.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/scenes.h"
#include "content/world/level_table.h"
#include "game/gameplay/GameplayController.h"
#include "plain_bullet_map.h"
#include "platform/anim/anim_system.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace kb;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void RemoveStore(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

/// A headless run of the game with the autopilot on, started in `scene`, on a stored-settings
/// file of its own holding `stored`. An extra scene with only a camera, "Empty", lets a figure
/// leave the driving scene without paying for another one.
struct Run {
  Run(const std::string& scene, const std::map<std::string, int>& stored,
      content::Assets* shared = nullptr, const std::string& job = "") {
    prefsPath = "/tmp/kerbside_bench_gameplay_" + scene + ".sqlite3";
    RemoveStore(prefsPath);
    {
      auto p = Prefs::Open(prefsPath);
      for (const auto& [k, v] : stored) p->SetInt(k, v);
      p->Flush();
    }
    AppOptions o;
    o.backend = "headless";
    o.scene = scene;
    o.autopilot = true;
    o.job = job;
    o.prefsPath = prefsPath;
    o.settingsPath = "/tmp/kerbside_bench_gameplay_no_settings.json";
    o.quiet = true;
    o.seed = 7;
    content::Assets* assets = shared ? shared : &ownAssets;
    app = std::make_unique<Application>(o);
    started = app->Start([assets](Engine& e) {
      content::RegisterScenes(e, *assets);
      e.RegisterScene("Empty", 99, [](SceneBuilder& b) {
        b.Step("camera", [&e = b.engine()] {
          auto& cam = e.CreateObject("Main Camera");
          cam.setTag("MainCamera");
          cam.AddComponent<Camera>();
        });
      });
    });
  }
  ~Run() {
    app.reset();
    RemoveStore(prefsPath);
  }
  Engine& engine() { return app->engine(); }
  double now() { return engine().time().timeAsDouble(); }
  bool Shown(const std::string& path) {
    GameObject* g = engine().Find(path);
    return g && g->activeInHierarchy();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame();
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = now() + seconds;
    while (!done() && now() < end) app->Frame();
    return done();
  }

  content::Assets ownAssets;
  std::string prefsPath;
  std::unique_ptr<Application> app;
  bool started = false;
};

const std::map<std::string, int> kLevelOne{{"SelectedLevel", 0}, {"UnlockedLevels", 1}};

// The scene data and the first two frames (the controller's Start copies the city and the
// car in; their own behaviours start in the frame after), from an empty scene, with the
// services and the run-wide objects already there.
void BM_GameplaySceneBuild(benchmark::State& state) {
  Run run("Gameplay", kLevelOne);
  if (!run.started) {
    state.SkipWithError("the run did not start");
    return;
  }
  run.Frames(2);
  std::vector<double> data, frames, total;
  for (auto _ : state) {
    run.engine().LoadScene("Empty");
    run.Frames(1);
    auto t0 = Clock::now();
    run.engine().LoadScene("Gameplay");
    auto t1 = Clock::now();
    run.Frames(2);
    auto t2 = Clock::now();
    data.push_back(Seconds(t0, t1));
    frames.push_back(Seconds(t1, t2));
    total.push_back(Seconds(t0, t2));
    state.SetIterationTime(total.back());
  }
  if (!run.Shown("GameplayCanvas/ObjectivePanel")) state.SkipWithError("no objective shown");
  state.counters["median_ms"] = Median(total) * 1e3;
  state.counters["scene_data_ms"] = Median(data) * 1e3;
  state.counters["first_frames_ms"] = Median(frames) * 1e3;
  state.counters["objects"] = static_cast<double>(run.engine().objectCount());
}
BENCHMARK(BM_GameplaySceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// A run started on the driving scene from nothing: the services, the generated art and
// sound, the run-wide objects, the scene and its first two frames.
void BM_GameplayColdStart(benchmark::State& state) {
  std::vector<double> total;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto run = std::make_unique<Run>("Gameplay", kLevelOne);
    run->Frames(2);
    auto t1 = Clock::now();
    if (!run->started) state.SkipWithError("the run did not start");
    total.push_back(Seconds(t0, t1));
    state.SetIterationTime(total.back());
  }
  state.counters["median_ms"] = Median(total) * 1e3;
}
BENCHMARK(BM_GameplayColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

/// Times a service's part of every frame: forwards each hook to the service and adds up
/// what it took.
class TimedModule : public Module {
 public:
  TimedModule(Module& inner, double& total) : inner_(inner), total_(total) {}
  Module& inner() { return inner_; }
  void FixedStep(float dt) override {
    Time([&] { inner_.FixedStep(dt); });
  }
  void AfterFixedStep() override {
    Time([&] { inner_.AfterFixedStep(); });
  }
  void Animate(float dt) override {
    Time([&] { inner_.Animate(dt); });
  }
  void Render() override {
    Time([&] { inner_.Render(); });
  }
  void FrameEnd() override {
    Time([&] { inner_.FrameEnd(); });
  }
  void SceneSwitched() override { inner_.SceneSwitched(); }

 private:
  template <class F>
  void Time(F&& f) {
    auto t0 = Clock::now();
    f();
    total_ += Seconds(t0, Clock::now());
  }
  Module& inner_;
  double& total_;
};

// The yardstick: a plain Bullet loop stepping the free-drive map's bodies (428 still boxes,
// two ground meshes of 20,000 triangles, 48 triggers, one car on ray-cast wheels), per
// physics step and per frame of 1/60 s (0.02 s steps, as the engine takes them).
double g_plainStepUs = 0;

void BM_PlainBulletFreeDriveMap(benchmark::State& state) {
  kb::bench::PlainBulletMap map({});
  const bool perFrame = state.range(0) == 1;
  double due = 0;
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (perFrame) {
      for (due += 1.0 / 60.0; due >= 0.02; due -= 0.02) map.Step(0.02f);
    } else {
      map.Step(0.02f);
    }
    double d = Seconds(t0, Clock::now());
    times.push_back(d);
    state.SetIterationTime(d);
  }
  state.counters["median_us"] = Median(times) * 1e6;
  if (!perFrame) g_plainStepUs = Median(times) * 1e6;
}
// /0: one step; /1: one frame's worth of steps.
BENCHMARK(BM_PlainBulletFreeDriveMap)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// One frame of the free-drive map while the autopilot drives the untimed checkpoint run,
// beside the plain Bullet step above (times_plain_step: this frame over that step).
void BM_FreeDriveFrame(benchmark::State& state) {
  Run run("Gameplay", {{"isFreeMode", 1}}, nullptr, "checkpoints");
  if (!run.started) {
    state.SkipWithError("the run did not start");
    return;
  }
  // The autopilot drives into the starter and takes the job: wait until it is under way.
  Engine& e = run.engine();
  auto underWay = [&] {
    auto& c = game::GameplayController::Instance;
    return c && c->checkpointsPassed > 0 && !run.Shown("GameplayCanvas/Blackout");
  };
  if (!run.RunUntil(underWay, 60.0)) {
    state.SkipWithError("the autopilot never got the checkpoint run under way");
    return;
  }
  run.Frames(30);

  // Every service wrapped in a timer, in the frame order the app gave them.
  Services& s = e.services();
  double physics = 0, ui = 0, render = 0, animAudio = 0;
  std::vector<std::unique_ptr<TimedModule>> timed;
  timed.push_back(std::make_unique<TimedModule>(*s.physics, physics));
  timed.push_back(std::make_unique<TimedModule>(*s.anim, animAudio));
  timed.push_back(std::make_unique<TimedModule>(*s.audio, animAudio));
  timed.push_back(std::make_unique<TimedModule>(*s.ui, ui));
  timed.push_back(std::make_unique<TimedModule>(*s.renderer, render));
  for (auto& t : timed) e.RemoveModule(&t->inner());
  for (auto& t : timed) e.AddModule(t.get());

  const int passedBefore = game::GameplayController::Instance->checkpointsPassed;
  std::vector<double> frames;
  frames.reserve(static_cast<size_t>(state.max_iterations));
  double sum = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    run.app->Frame();
    double d = Seconds(t0, Clock::now());
    frames.push_back(d);
    sum += d;
    state.SetIterationTime(d);
  }
  const int passed = game::GameplayController::Instance->checkpointsPassed - passedBefore;

  // The app's own services back in their places before it shuts down.
  for (auto& t : timed) e.RemoveModule(t.get());
  for (auto& t : timed) e.AddModule(&t->inner());

  const double n = static_cast<double>(frames.size());
  const double logic = sum - physics - ui - render - animAudio;
  state.counters["median_us"] = Median(frames) * 1e6;
  state.counters["p95_us"] = Percentile(frames, 0.95) * 1e6;
  state.counters["logic_us"] = logic / n * 1e6;
  state.counters["physics_us"] = physics / n * 1e6;
  state.counters["ui_us"] = ui / n * 1e6;
  state.counters["render_us"] = render / n * 1e6;
  state.counters["anim_audio_us"] = animAudio / n * 1e6;
  state.counters["gates_passed"] = passed;
  if (g_plainStepUs > 0) state.counters["times_plain_step"] = Median(frames) * 1e6 / g_plainStepUs;
  if (passed < 1) state.SkipWithError("the autopilot passed no checkpoint while timed");
}
// 3000 frames: fifty seconds of driving, well inside the run's seventeen gates.
BENCHMARK(BM_FreeDriveFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
