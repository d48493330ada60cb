#include "platform/app/application.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/anim/anim_system.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/prefs_writer.h"
#include "platform/app/run_report.h"
#include "platform/app/stop_signals.h"
#include "platform/app/window_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/replay_source.h"
#include "platform/input/script_source.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/scene/tags.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kb {

namespace {
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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
  // The services leave before the engine: take them out of its frame first.
  for (Module* m : std::initializer_list<Module*>{physics_.get(), renderer_.get(), ui_.get(),
                                                  prefsWriter_.get()})
    if (m) engine_.RemoveModule(m);
  if (g_clock == &engine_.time()) {
    g_clock = nullptr;
    Random::SetTickSource(nullptr);
  }
}

bool Application::Start(const std::function<void(Engine&)>& registerScenes) {
  log::SetQuiet(options_.quiet);
  // Input files are read first: a bad one ends the run before anything is touched.
  if (!OpenInputSources()) return false;

  uint64_t seed =
      options_.seed
          ? *options_.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine_.random().InitState(seed);
  g_clock = &engine_.time();
  Random::SetTickSource(&RunTicks);

  settings_ =
      LoadSettings(options_.settingsPath.empty() ? DefaultSettingsPath() : options_.settingsPath);
  prefs_ = options_.memoryPrefs ? Prefs::InMemory()
                                : Prefs::Open(options_.prefsPath.empty() ? Prefs::DefaultPath()
                                                                         : options_.prefsPath);
  for (const PrefSetting& p : options_.prefs) {
    if (p.isFloat)
      prefs_->SetFloat(p.key, p.floatValue);
    else
      prefs_->SetInt(p.key, p.intValue);
  }
  physics_ = std::make_unique<Physics>();
  renderer_ = std::make_unique<Renderer>();
  ui_ = std::make_unique<UiSystem>(engine_);
  anim_ = std::make_unique<AnimSystem>(engine_);
  audio_ = std::make_unique<AudioSystem>(engine_);
  if (!OpenBackend()) return false;
  if (options_.backend == "window")
    audio_->OpenDevice();
  else
    audio_->OpenNull();
  prefsWriter_ = std::make_unique<PrefsWriter>(*prefs_);

  Services& s = engine_.services();
  s.input = input_.get();
  s.prefs = prefs_.get();
  s.settings = &settings_;
  s.ui = ui_.get();
  s.audio = audio_.get();
  s.renderer = renderer_.get();
  s.physics = physics_.get();
  s.anim = anim_.get();
  s.app = this;
  // Module order is frame order within each phase: the UI hands its triangles to the
  // renderer before the renderer draws.
  engine_.AddModule(physics_.get());
  engine_.AddModule(anim_.get());
  engine_.AddModule(audio_.get());
  engine_.AddModule(ui_.get());
  engine_.AddModule(renderer_.get());
  engine_.AddModule(prefsWriter_.get());
  screenshots_ = options_.screenshots;
  std::sort(screenshots_.begin(), screenshots_.end(),
            [](const auto& a, const auto& b) { return a.time < b.time; });

  if (script_) {
    script_->locateUi = [this](const std::string& path) {
      UiSystem::ClickProbe probe = ui_->ProbeClick(path);
      ScriptSource::ClickTarget target;
      if (probe.problem.empty())
        target.at = probe.at;
      else
        target.problem = probe.problem;
      return target;
    };
    script_->onQuit = [this] { engine_.Quit(); };
    script_->onScreenshot = [this](const std::string& file) -> std::string {
      if (!window_) return "the headless backend draws nothing; use --backend offscreen";
      screenshots_.insert(screenshots_.begin(), {0, file});
      return "";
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
  } else if (!options_.inputText.empty()) {
    std::string error;
    auto script = InputScript::Parse(options_.inputText, "(built-in script)", error);
    if (!script) {
      log::Error(error);
      return false;
    }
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

bool Application::OpenBackend() {
  if (options_.backend == "headless") {
    Screen::SetSize(1920, 1080);
    // Nothing is drawn: the frames skip culling, draw collection and the UI's painting.
    renderer_->setCountWhenHeadless(false);
  } else {
#ifdef __GLIBC__
    // Blocks of 256 KB and more (pictures, vertex buffers, the software renderer's own
    // copies) get pages of their own, which go back to the system when freed. Left to
    // itself glibc raises this bound to the largest block freed so far (a texture's pixels
    // let go after the upload), and from then on such blocks settle in the heap, whose
    // holes it keeps: offscreen at Medium, 205 MB peak over two minutes against 178 MB.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    window_ = std::make_unique<WindowBackend>();
    if (!window_->Open(options_.backend, options_.width, options_.height, options_.fullscreen,
                       options_.vsync, *renderer_, *input_)) {
      window_.reset();
      return false;
    }
  }
  // The run keeps its window: merged geometry lives on the GPU alone once uploaded.
  renderer_->setReleaseUploadedGeometry(window_ != nullptr);
  // Pictures stay comparable: a run that takes screenshots keeps the level's resolution.
  renderer_->adaptive().setEnabled(window_ && options_.adaptiveResolution &&
                                   options_.screenshots.empty());
  ui_->SetScreenSize(Screen::width(), Screen::height());
  if (recorder_) recorder_->SetScreenSize(Screen::width(), Screen::height());
  return true;
}

void Application::OnBackground(bool background) {
  // Minimised or sent away: hold the sound and make sure nothing stored is lost.
  if (background) {
    audio_->PauseAll();
    prefs_->Flush();
  } else {
    audio_->ResumeAll();
  }
}

void Application::SaveScreenshot(const std::string& path) {
  if (!window_) {
    log::ErrorOnce(
        "screenshot/headless",
        "screenshot " + path + ": the headless backend draws nothing; use --backend offscreen");
    return;
  }
  if (window_->SaveScreenshot(path)) log::Info("Screenshot written to " + path);
}

void Application::TakeDueScreenshots() {
  const double now = engine_.time().timeAsDouble() + 1e-7;
  while (!screenshots_.empty() && screenshots_.front().time <= now) {
    SaveScreenshot(screenshots_.front().file);
    screenshots_.erase(screenshots_.begin());
  }
}

bool Application::ShouldStop() const {
  if (closed_ || engine_.quitRequested() || StopSignals::requested()) return true;
  if (options_.frames && frames_ >= *options_.frames) return true;
  if (options_.seconds && engine_.time().unscaledTimeAsDouble() >= *options_.seconds - 1e-6)
    return true;
  return false;
}

void Application::PrepareLoop() {
  if (loopReady_) return;
  loopReady_ = true;
  realTime_ = window_ && window_->isWindow();
  events_ = std::make_unique<WindowBackend::Events>();
  events_->onQuit = [this] { closed_ = true; };
  events_->onBackground = [this](bool bg) { OnBackground(bg); };
  events_->onResize = [this](int w, int h) { ui_->SetScreenSize(w, h); };
  events_->onScreenshotKey = [this] {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path dir =
        xdg && *xdg ? std::filesystem::path(xdg) / "kerbside"
                    : std::filesystem::path(home ? home : ".") / ".local/share/kerbside";
    dir /= "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", std::gmtime(&t));
    SaveScreenshot((dir / ("kerbside-" + std::string(stamp) + ".png")).string());
  };
  if (realTime_)
    pacer_ = std::make_unique<FramePacer>(options_.fpsCap, options_.vsync, window_->refreshRate());
  lastFrame_ = std::chrono::steady_clock::now();
}

bool Application::Frame() {
  using Clock = std::chrono::steady_clock;
  PrepareLoop();
  if (ShouldStop()) return false;
  auto frameStart = Clock::now();
  // The frame before ends as this one starts: its time includes the waits for the GPU.
  if (timePrevFrame_) {
    frameStats_.Add(std::chrono::duration<double>(frameStart - prevFrameStart_).count(),
                    prevDrawCalls_, prevTriangles_);
    if (prevSplit_.total() > busiestSplit_.total()) busiestSplit_ = prevSplit_;
  }
  if (frames_ > 0)
    renderer_->adaptive().AddFrame(
        std::chrono::duration<double>(frameStart - prevFrameStart_).count());
  prevFrameStart_ = frameStart;
  timePrevFrame_ = engine_.time().timeAsDouble() + 1e-6 >= options_.statsFrom;
  if (timePrevFrame_ && cpuAtFirstTimed_ < 0) cpuAtFirstTimed_ = ProcessCpuSeconds();
  if (window_) window_->PumpEvents(*events_);
  if (closed_) return false;
  float dt = static_cast<float>(options_.frameTime);
  if (realTime_)
    dt = std::clamp(std::chrono::duration<float>(frameStart - lastFrame_).count(), 1e-4f, 0.1f);
  lastFrame_ = frameStart;
  if (replay_)
    if (auto recorded = replay_->NextFrameTime()) dt = *recorded;
  // Read input: the script and the replay queue events, the state applies them.
  if (script_) script_->Update(*input_, engine_.time().timeAsDouble(), engine_.activeSceneName());
  if (replay_) replay_->Feed(*input_);
  input_->BeginFrame(dt);
  if (recorder_) recorder_->RecordFrame(*input_);
  engine_.Tick(dt);
  ++frames_;
  prevDrawCalls_ = renderer_->stats().drawCalls;
  prevTriangles_ = renderer_->stats().triangles;
  const RenderStats& rs = renderer_->stats();
  prevSplit_ = {rs.sceneDrawCalls, rs.shadowDrawCalls, rs.skyDrawCalls, rs.screenDrawCalls};
  TakeDueScreenshots();
  if (window_) window_->Present();
  if (pacer_) std::this_thread::sleep_until(pacer_->NextFrameAt(frameStart, Clock::now()));
  return !ShouldStop();
}

int Application::Run() {
  StopSignals signals;
  while (Frame()) {
  }
  Finish();
  // A script line that could not be carried out fails the run (a bad script file is 2).
  return script_ && script_->failures() > 0 ? 3 : 0;
}

void Application::Finish() {
  if (finished_ || !prefs_) return;
  finished_ = true;
  if (script_) script_->RunEnded();
  // The last frame ends here.
  if (timePrevFrame_)
    frameStats_.Add(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - prevFrameStart_).count(),
        prevDrawCalls_, prevTriangles_);
  timePrevFrame_ = false;
  cpuEnd_ = ProcessCpuSeconds();
  summary_ = MakeReport();
  // What the game stored is safe on disk before anything else is written.
  engine_.Shutdown();
  prefs_->Flush();
  if (recorder_) recorder_->Flush();
  if (!options_.reportPath.empty()) WriteReportFile(options_.reportPath, summary_);
  if (window_) window_->Close();
  log::Info("Run ended after " + std::to_string(frames_) + " frames in scene \"" +
            engine_.activeSceneName() + "\"");
}

namespace {

// The car the player drives: where it is, how fast, and which of its sounds are on.
std::optional<CarReport> ReportCar(const Engine& engine) {
  GameObject* car = engine.FindWithTag(tag::kPlayer);
  if (!car) return std::nullopt;
  CarReport r;
  r.position = car->transform().position();
  if (const CarController* c = car->GetComponent<CarController>())
    r.speedKmh = c->speedKmh();
  else if (const Rigidbody* rb = car->GetComponent<Rigidbody>())
    r.speedKmh = rb->velocity().magnitude() * 3.6f;
  for (const AudioSource* s : car->GetComponentsInChildren<AudioSource>())
    if (s->isPlaying() && s->clip()) r.sounds.push_back(s->clip()->name());
  return r;
}

}  // namespace

RunReport Application::MakeReport() const {
  RunReport r;
  r.scene = engine_.activeSceneName();
  r.frames = frames_;
  r.gameTime = engine_.time().timeAsDouble();
  r.timeScale = engine_.time().timeScale();
  r.prefs = prefs_->All();
  r.panels = ui_->ActivePanels();
  r.errors = log::ErrorCount();
  r.car = ReportCar(engine_);
  r.renderer = renderer_ ? renderer_->backendName() : "";
  FrameFigures& f = r.frameFigures;
  f.frames = frameStats_.frames();
  f.medianMs = frameStats_.FrameMs(0.5);
  f.p99Ms = frameStats_.FrameMs(0.99);
  f.maxMs = frameStats_.maxFrameMs();
  f.renderScale = renderer_ ? renderer_->stats().renderScale : 1.0f;
  f.medianDrawCalls = frameStats_.DrawCalls(0.5);
  f.maxDrawCalls = frameStats_.maxDrawCalls();
  f.busiestDraws = busiestSplit_;
  f.medianTriangles = frameStats_.Triangles(0.5);
  f.maxTriangles = frameStats_.maxTriangles();
  if (cpuAtFirstTimed_ >= 0 && f.frames > 0)
    f.cpuMsPerFrame = (cpuEnd_ - cpuAtFirstTimed_) * 1000.0 / static_cast<double>(f.frames);
  return r;
}

}  // namespace kb
