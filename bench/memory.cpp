// What the driving scene holds in memory, by owner, headless (so every picture still has
// its CPU copy; with a GPU the ones drawn once let it go after the upload, counted apart):
// the whole heap in use, textures' pixels, meshes' arrays, colliders' triangles and the
// sound clips, after building "Gameplay" for career level 1 at each graphics level the
// settings offer and two seconds of driving. Figures in MB; the iteration time is the run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "content/assets.h"
#include "content/scenes.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/collision_mesh.h"
#include "platform/physics/mesh_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"

namespace {

using namespace kb;

constexpr double kMB = 1024.0 * 1024.0;

double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / kMB;
}

/// Pixels of every live texture, and the share of them let go once uploaded.
std::pair<double, double> TextureBytes() {
  size_t all = 0, released = 0;
  const size_t live = Texture::LiveCount();
  // Handles count up from 1 for the run; walk them until every live texture is seen.
  size_t seen = 0;
  for (TextureId id = 1; seen < live && id < (1u << 24); ++id) {
    const Texture* t = Texture::Find(id);
    if (!t) continue;
    ++seen;
    all += t->cpuBytes();
    if (!t->isRenderTarget() && static_cast<const Texture2D*>(t)->releasesOnUpload())
      released += t->cpuBytes();
  }
  return {static_cast<double>(all) / kMB, static_cast<double>(released) / kMB};
}

double ColliderBytes(Engine& e) {
  std::set<const CollisionMesh*> seen;
  size_t n = 0;
  for (GameObject* g : e.AllObjects())
    for (MeshCollider* c : g->GetComponentsInChildren<MeshCollider>(true))
      if (c->mesh() && seen.insert(c->mesh().get()).second)
        n += c->mesh()->vertices.capacity() * sizeof(Vector3) +
             c->mesh()->indices.capacity() * sizeof(uint32_t);
  return static_cast<double>(n) / kMB;
}

double ClipBytes(SoundBank& bank) {
  size_t n = 0;
  for (const std::string& name : SoundBank::Names())
    if (AudioClipPtr c = bank.Get(name))
      n += c->floatData().capacity() * sizeof(float) + c->int16Data().capacity() * sizeof(int16_t);
  return static_cast<double>(n) / kMB;
}

void BM_DrivingSceneMemory(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  const std::string prefs = "/tmp/kerbside_bench_memory.sqlite3";
  for (auto _ : state) {
    std::remove(prefs.c_str());
    {
      auto p = Prefs::Open(prefs);
      p->SetInt("SelectedLevel", 0);
      p->SetInt("UnlockedLevels", 1);
      p->SetInt("QualityLevel", quality);
      p->Flush();
    }
    const auto t0 = std::chrono::steady_clock::now();
    content::Assets assets;
    AppOptions o;
    o.backend = "headless";
    o.scene = "Gameplay";
    o.autopilot = true;
    o.prefsPath = prefs;
    o.settingsPath = "/tmp/kerbside_bench_memory_no_settings.json";
    o.quiet = true;
    o.seed = 7;
    auto app = std::make_unique<Application>(o);
    if (!app->Start([&](Engine& e) { content::RegisterScenes(e, assets); })) {
      state.SkipWithError("the run did not start");
      return;
    }
    // The stored level takes over in the first frame, after the scene is built: build it
    // again at that level, as the menus' way into the scene does.
    app->Frame();
    app->engine().LoadScene("Gameplay");
    for (int i = 0; i < 120; ++i) app->Frame();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    const auto [textures, released] = TextureBytes();
    state.counters["heap_mb"] = HeapInUse();
    state.counters["level"] = app->engine().services().renderer->quality().GetQualityLevel();
    state.counters["textures_mb"] = textures;
    state.counters["textures_kept_on_gpu_mb"] = textures - released;
    state.counters["meshes_mb"] = static_cast<double>(Mesh::LiveCpuBytes()) / kMB;
    state.counters["meshes"] = static_cast<double>(Mesh::LiveCount());
    state.counters["colliders_mb"] = ColliderBytes(app->engine());
    state.counters["sound_clips_mb"] = ClipBytes(assets.sounds());
    app.reset();
  }
  std::remove(prefs.c_str());
}
BENCHMARK(BM_DrivingSceneMemory)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
