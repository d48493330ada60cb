// What the player's car's feel costs a frame, headless: its sound, skid marks and tyre
// smoke while it slides round a circle with the marks at their cap, and the driving
// camera's sight-line test among 500 buildings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/car/car_sound.h"
#include "content/car/tyre_marks.h"
#include "drive_scene.h"
#include "game/vehicle/CarSound.h"
#include "game/vehicle/FollowCamera.h"
#include "game/vehicle/TyreMarks.h"
#include "game/vehicle/TyreSmoke.h"
#include "platform/audio/audio.h"
#include "platform/packages/vehicle/vehicle.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"

namespace {

using namespace kb;

struct Track {
  Physics physics;
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  Engine engine;
  AudioSystem audio{engine};
  SoundBank bank;
  CarController* car = nullptr;
  game::CarSound* sound = nullptr;
  game::TyreMarks* marks = nullptr;
  game::TyreSmoke* smoke = nullptr;
  game::FollowCamera* camera = nullptr;

  Track() {
    log::SetQuiet(true);
    engine.services().physics = &physics;
    engine.services().prefs = prefs.get();
    engine.AddModule(&physics);
    audio.OpenNull();
    engine.services().audio = &audio;
    engine.AddModule(&audio);
    bench::AddGroundAndBoxes(engine, 500, {14, 10, 14}, "Building");
    // Slippery rear tyres: the car drifts round and round, all four wheels marking.
    car = &bench::AddCar(engine, {0, 0.15f, -200}, 0.35f);
    GameObject& root = car->gameObject();
    root.setTag("Player");
    content::AddCarSound(engine, root, content::CarSoundClips::From(bank));
    content::AddTyreMarks(engine, root);
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>();
    camera = &cam.AddComponent<game::FollowCamera>();
    cam.AddComponent<AudioListener>();
    sound = root.GetComponent<game::CarSound>();
    marks = engine.Find("TyreMarks")->GetComponent<game::TyreMarks>();
    smoke = engine.Find("TyreSmoke")->GetComponent<game::TyreSmoke>();
    marks->lifetime = 120;  // nothing fades away: the marks stay at their cap
    car->input = {1, 0.8f, 0, false};
    for (int i = 0; i < 60 * 40; ++i) engine.Tick(1 / 60.0f);  // well into the drift
  }
  ~Track() { engine.Shutdown(); }
};

// Sound, marks and smoke of one frame: the components run by hand between engine frames
// that step the car with them switched off.
void BM_CarSoundAndMarksPerFrame(benchmark::State& state) {
  Track t;
  t.sound->setEnabled(false);
  t.marks->setEnabled(false);
  t.smoke->setEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    t.engine.Tick(1 / 60.0f);
    state.ResumeTiming();
    t.sound->Update();
    t.marks->LateUpdate();
    t.smoke->LateUpdate();
  }
  state.counters["marks"] = static_cast<double>(t.marks->liveCount());
  state.counters["puffs"] = static_cast<double>(t.smoke->liveCount());
  state.counters["kmh"] = t.car->speedKmh();
}
BENCHMARK(BM_CarSoundAndMarksPerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The driving camera's frame: five sight lines, the ground probe, the smoothing.
void BM_FollowCameraPerFrame(benchmark::State& state) {
  Track t;
  t.camera->setEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    t.engine.Tick(1 / 60.0f);
    state.ResumeTiming();
    t.camera->LateUpdate();
  }
}
BENCHMARK(BM_FollowCameraPerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
