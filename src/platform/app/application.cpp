#include "platform/app/application.h"

#include <cmath>
#include <cstdint>
#include <chrono>

#include "platform/app/prefs_writer.h"
#include "platform/app/run_report.h"
#include "platform/audio/audio_system.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_system.h"

namespace kb {

namespace {
// The millisecond tick the game's own generators are seeded from: run time, so that a
// headless run with a given --seed repeats exactly.
const Time* g_clock = nullptr;
int32_t RunTicks() {
  return g_clock ? static_cast<int32_t>(std::llround(g_clock->unscaledTime() * 1000.0)) : 0;
}
}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {}

Application::~Application() {
  Finish();
  if (g_clock == &engine_.time()) {
    g_clock = nullptr;
    Random::SetTickSource(nullptr);
  }
}

bool Application::Start(const std::function<void(Engine&)>& registerScenes) {
  log::SetQuiet(options_.quiet);
  if (options_.backend != "headless") {
    log::Error("the " + options_.backend + " backend is not available in this build; use --backend headless");
    return false;
  }
  uint64_t seed = options_.seed ? *options_.seed
                                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine_.random().InitState(seed);
  g_clock = &engine_.time();
  Random::SetTickSource(&RunTicks);

  settings_ = LoadSettings(options_.settingsPath.empty() ? DefaultSettingsPath() : options_.settingsPath);
  prefs_ = Prefs::Open(options_.prefsPath.empty() ? Prefs::DefaultPath() : options_.prefsPath);
  ui_ = std::make_unique<UiSystem>(engine_);
  audio_ = std::make_unique<AudioSystem>(engine_);
  audio_->OpenNull();
  prefsWriter_ = std::make_unique<PrefsWriter>(*prefs_);

  Services& s = engine_.services();
  s.prefs = prefs_.get();
  s.settings = &settings_;
  s.ui = ui_.get();
  s.audio = audio_.get();
  engine_.AddModule(audio_.get());
  engine_.AddModule(ui_.get());
  engine_.AddModule(prefsWriter_.get());

  registerScenes(engine_);
  if (!engine_.LoadScene(options_.scene)) {
    log::Error("--scene: there is no scene named \"" + options_.scene + "\"");
    return false;
  }
  return true;
}

bool Application::ShouldStop() const {
  if (engine_.quitRequested()) return true;
  if (options_.frames && frames_ >= *options_.frames) return true;
  if (options_.seconds && frames_ * options_.frameTime >= *options_.seconds - 1e-9) return true;
  return false;
}

int Application::Run() {
  const float dt = static_cast<float>(options_.frameTime);
  while (!ShouldStop()) {
    engine_.Tick(dt);
    ++frames_;
  }
  Finish();
  return 0;
}

void Application::Finish() {
  if (finished_ || !prefs_) return;
  finished_ = true;
  if (!options_.reportPath.empty()) WriteReport();
  engine_.Shutdown();
  prefs_->Flush();
  log::Info("Run ended after " + std::to_string(frames_) + " frames in scene \"" +
            engine_.activeSceneName() + "\"");
}

void Application::WriteReport() const {
  RunReport r;
  r.scene = engine_.activeSceneName();
  r.frames = frames_;
  r.gameTime = engine_.time().timeAsDouble();
  r.timeScale = engine_.time().timeScale();
  r.prefs = prefs_->All();
  r.panels = ui_->ActivePanels();
  r.errors = log::ErrorCount();
  WriteReportFile(options_.reportPath, r);
}

}  // namespace kb
