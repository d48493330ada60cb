// What the player's car's feel costs a frame, headless: its sound, skid marks and tyre
// smoke while it slides round a circle with the marks at their cap, and the driving
// camera's sight-line test among 500 buildings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/car/car_sound.h"
#include "content/car/tyre_marks.h"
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
    auto quad = std::make_shared<CollisionMesh>();
    quad->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    engine.CreateObject("Ground").AddComponent<MeshCollider>().setMesh(quad);
    for (int i = 0; i < 500; ++i) {
      GameObject& b = engine.CreateObject("Building" + std::to_string(i));
      b.transform().setPosition({-300.0f + (i % 25) * 25.0f, 5, 40.0f + (i / 25) * 25.0f});
      b.AddComponent<BoxCollider>().setSize({14, 10, 14});
    }
    GameObject& root = engine.CreateObject("Car");
    root.setTag("Player");
    root.transform().setPosition({0, 0.15f, -200});
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.setMass(1400);
    rb.setCenterOfMass({0, 0.3f, 0});
    GameObject& shell = engine.CreateObject("Body", &root.transform());
    shell.transform().setLocalPosition({0, 0.75f, 0});
    shell.AddComponent<BoxCollider>().setSize({1.8f, 0.8f, 4.3f});
    car = &root.AddComponent<CarController>();
    car->playerControlled = false;
    auto wheel = [&](const char* name, float x, float z, float grip) {
      GameObject& w = engine.CreateObject(name, &root.transform());
      w.transform().setLocalPosition({x, 0.3f, z});
      WheelCollider& wc = w.AddComponent<WheelCollider>();
      wc.radius = 0.33f;
      wc.sidewaysGrip = grip;
      return Ref<WheelCollider>(wc);
    };
    // Slippery rear tyres: the car drifts round and round, all four wheels marking.
    car->frontLeft = wheel("FL", -0.78f, 1.3f, 1.0f);
    car->frontRight = wheel("FR", 0.78f, 1.3f, 1.0f);
    car->rearLeft = wheel("RL", -0.78f, -1.3f, 0.35f);
    car->rearRight = wheel("RR", 0.78f, -1.3f, 0.35f);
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
