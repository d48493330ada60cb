#include "platform/app/application.h"

#include <cmath>
#include <cstdint>
#include <chrono>

#include "platform/app/prefs_writer.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/replay_source.h"
#include "platform/input/script_source.h"
#include "platform/ui/rect_transform.h"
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
  // Input files are read first: a bad one ends the run before anything is touched.
  if (!OpenInputSources()) return false;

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
  s.input = input_.get();
  s.prefs = prefs_.get();
  s.settings = &settings_;
  s.ui = ui_.get();
  s.audio = audio_.get();
  engine_.AddModule(audio_.get());
  engine_.AddModule(ui_.get());
  engine_.AddModule(prefsWriter_.get());

  if (script_) {
    script_->locateUi = [this](const std::string& path) -> std::optional<Vector2> {
      GameObject* go = engine_.Find(path);
      auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
      if (!rt) return std::nullopt;
      return rt->screenCenter();
    };
    script_->onQuit = [this] { engine_.Quit(); };
    script_->onScreenshot = [this](const std::string& file) {
      log::Info("screenshot " + file + ": the " + options_.backend + " backend draws nothing to save");
    };
    engine_.OnSceneSwitched([this](const std::string& name) {
      script_->SceneActivated(name, engine_.time().timeAsDouble());
    });
  }

  registerScenes(engine_);
  if (!engine_.HasScene(options_.scene)) {
    log::Error("--scene: there is no scene named \"" + options_.scene + "\"");
    return false;
  }
  engine_.LoadScene(options_.scene);
  return true;
}

bool Application::OpenInputSources() {
  input_ = std::make_unique<InputState>();
  if (!options_.inputPath.empty()) {
    auto script = InputScript::Load(options_.inputPath);
    if (!script) return false;
    script_ = std::make_unique<ScriptSource>(std::move(*script));
  }
  if (!options_.replayPath.empty()) {
    replay_ = ReplaySource::Load(options_.replayPath);
    if (!replay_) return false;
  }
  if (!options_.recordPath.empty()) {
    recorder_ = InputRecorder::Open(options_.recordPath);
    if (!recorder_) return false;
    recorder_->SetScreenSize(1920, 1080);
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
  while (!ShouldStop()) {
    float dt = static_cast<float>(options_.frameTime);
    if (replay_ && replay_->NextFrameTime()) dt = *replay_->NextFrameTime();
    // Read input: the script and the replay queue events, the state applies them.
    if (script_) script_->Update(*input_, engine_.time().timeAsDouble(), engine_.activeSceneName());
    if (replay_) replay_->Feed(*input_);
    input_->BeginFrame(dt);
    if (recorder_) recorder_->RecordFrame(*input_);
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
  if (recorder_) recorder_->Flush();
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
