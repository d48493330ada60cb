// Advert figures: composing an advert on the worker, a load answered within a frame, and
// putting an interstitial on screen and taking it down again.

#include "platform/packages/ads/ads.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/config/game_settings.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace {

using namespace kb;

struct AdsBench {
  GameSettings settings;
  Engine engine;
  UiSystem ui{engine};
  AdsBench() {
    settings.adLatencySeconds = 0;
    settings.adFillRate = 1;
    settings.headlessAdCloseSeconds = 1e9f;
    engine.services().settings = &settings;
    engine.services().ui = &ui;
    engine.AddModule(&ui);
    ui.SetScreenSize(1920, 1080);
  }
  ~AdsBench() {
    engine.Shutdown();
    engine.RemoveModule(&ui);
  }
  void Frame() { engine.Tick(1.0f / 60.0f); }
};

// The worker's share of one load: the texts and the picture.
void BM_ComposeAdvert(benchmark::State& state) {
  const AdKind kind = static_cast<AdKind>(state.range(0));
  uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(AdCreative::Compose(kind, seed++));
  state.SetLabel(AdKindName(kind));
}
BENCHMARK(BM_ComposeAdvert)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame in which an interstitial load is asked for and answered (main-thread cost plus
// the wait for the worker).
void BM_LoadAnsweredInAFrame(benchmark::State& state) {
  AdsBench b;
  auto ad = InterstitialAd::Create(b.engine, "unit");
  b.Frame();
  for (auto _ : state) {
    ad->LoadAd(AdRequest{});
    b.Frame();
    if (!ad->IsLoaded()) state.SkipWithError("not answered within the frame");
  }
}
BENCHMARK(BM_LoadAnsweredInAFrame)->Unit(benchmark::kMicrosecond);

// Building the full-screen advert's UI, one frame of it, and its close.
void BM_ShowAndCloseInterstitial(benchmark::State& state) {
  AdsBench b;
  auto ad = InterstitialAd::Create(b.engine, "unit");
  b.Frame();
  for (auto _ : state) {
    state.PauseTiming();
    ad->LoadAd(AdRequest{});
    b.Frame();
    state.ResumeTiming();
    ad->Show();
    b.Frame();
    AdService::For(b.engine).CloseFullScreen();
    b.Frame();
  }
}
BENCHMARK(BM_ShowAndCloseInterstitial)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
