#pragma once
// A small world for the menu tests: an engine with in-memory stored settings, input, a
// headless renderer, the UI, sound on the null device and a settings file; a sound and music
// controller with short clips; the run's advert controllers when a test wants them.

#include <memory>
#include <string>
#include <vector>

#include "content/ads/ad_controllers.h"
#include "content/ui/loading_screen.h"
#include "game/menus/SoundAndMusicController.h"
#include "game/menus/ToggleController.h"
#include "platform/audio/audio.h"
#include "platform/config/game_settings.h"
#include "platform/input/input_state.h"
#include "platform/packages/ads/ads.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "support/log_capture.h"

namespace kb::test {

struct MenuWorld {
  MenuWorld() {
    settings.adLatencySeconds = 0;
    settings.adFillRate = 1;
    Services& s = engine.services();
    s.prefs = prefs.get();
    s.input = &input;
    s.renderer = &renderer;
    s.ui = &ui;
    s.settings = &settings;
    audio.OpenNull();
    s.audio = &audio;
    ui.SetScreenSize(1920, 1080);
    engine.AddModule(&audio);
    engine.AddModule(&ui);
    engine.AddModule(&renderer);
    game::ToggleController::t = 0;
  }
  ~MenuWorld() { engine.Shutdown(); }

  /// Runs frames of `dt` seconds, input first as the app does.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      input.BeginFrame(dt);
      engine.Tick(dt);
    }
  }
  /// Presses and lets go of a key in one frame.
  void Tap(const std::string& key) {
    input.KeyDown(key);
    Step();
    input.KeyUp(key);
    Step();
  }
  /// Steps until `scene` is the active scene (at most `frames` frames).
  bool RunUntilScene(const std::string& scene, int frames = 120) {
    for (int i = 0; i < frames && engine.activeSceneName() != scene; ++i) Step();
    return engine.activeSceneName() == scene;
  }

  /// An empty scene for every name, so loads have somewhere to go.
  void RegisterEmptyScenes(const std::vector<std::string>& names) {
    int index = 0;
    for (auto& n : names)
      engine.RegisterScene(n, index++, [](SceneBuilder& b) { b.Step("empty", [] {}); });
  }

  static AudioClipPtr Tone(const std::string& name, float seconds) {
    return AudioClip::FromSamples(
        name, std::vector<float>(static_cast<size_t>(44100 * seconds), 0.1f), 1, 44100);
  }
  /// The run's sound and music controller with short clips; it registers after one frame.
  game::SoundAndMusicController& MakeSound() {
    auto& root = engine.CreateObject("SoundAndMusic");
    auto& c = root.AddComponent<game::SoundAndMusicController>();
    auto source = [&](const char* name, AudioClipPtr clip) {
      auto& src = engine.CreateObject(name, &root.transform()).AddComponent<AudioSource>();
      src.setClip(std::move(clip));
      return Ref<AudioSource>(src);
    };
    c.mainMenuMusic = Tone("menu", 3);
    c.gameplayMusic = Tone("drive", 3);
    c.Music = source("Music", nullptr);
    c.Music->setLoop(true);
    c.buttonClick = source("ButtonClick", Tone("click", 0.05f));
    c.missionFailed = source("MissionFailed", Tone("failed", 0.5f));
    c.missionCompleted = source("MissionCompleted", Tone("completed", 0.5f));
    return c;
  }
  /// The loading manager with its screen.
  void MakeLoading() { content::BuildLoadingCanvas(engine); }
  /// The run's advert controllers.
  void MakeAds() { content::BuildAdControllers(engine); }
  const AdStats& adStats() { return AdService::For(engine).stats(); }

  bool ClickSounding() const {
    return game::SoundAndMusicController::Instance->buttonClick->isPlaying();
  }

  GameSettings settings;
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  InputState input;
  Renderer renderer;
  Engine engine;
  UiSystem ui{engine};
  AudioSystem audio{engine};
};

}  // namespace kb::test
