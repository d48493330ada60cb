#pragma once
// An engine with a UI system, an event system and a settings file of its own, for the
// advert services. Adverts answer at once and always fill unless a test says otherwise.

#include <string>
#include <thread>

#include "platform/config/game_settings.h"
#include "platform/packages/ads/ads.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::test {

struct AdsScene {
  AdsScene() : ui(engine) {
    settings.adLatencySeconds = 0;
    settings.adFillRate = 1;
    settings.headlessAdCloseSeconds = 2;
    engine.services().settings = &settings;
    engine.services().ui = &ui;
    engine.AddModule(&ui);
    ui.SetScreenSize(1920, 1080);
    engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  }
  ~AdsScene() {
    engine.Shutdown();
    engine.RemoveModule(&ui);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
  }
  /// Runs frames for `seconds` of unscaled time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  bool OnScreen(const std::string& path) { return engine.Find(path) != nullptr; }
  AdService& service() { return AdService::For(engine); }

  GameSettings settings;
  Engine engine;
  UiSystem ui;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace kb::test
