#pragma once
// One run of the game: opens the services (stored settings, settings file, input, UI,
// audio), registers the scenes through the content layer's callback, runs the frame
// loop of the chosen backend and writes the run report at exit.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_options.h"
#include "platform/app/frame_stats.h"
#include "platform/app/run_report.h"
#include "platform/app/window_backend.h"
#include "platform/config/game_settings.h"
#include "platform/scene/engine.h"

namespace kb {

class Prefs;
class UiSystem;
class AudioSystem;
class InputState;
class ScriptSource;
class InputRecorder;
class ReplaySource;
class Renderer;
class AnimSystem;
class Physics;
class WindowBackend;
class FramePacer;

class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Engine& engine() { return engine_; }
  const AppOptions& options() const { return options_; }

  /// Opens the services and loads the first scene. Returns false (after one error line)
  /// when the run cannot start: a bad input file or an unknown start scene.
  bool Start(const std::function<void(Engine&)>& registerScenes);
  /// Runs frames until a stop condition (--seconds, --frames, quit); returns the exit code:
  /// 0, or 3 when a line of the input script could not be carried out.
  int Run();
  /// Runs one frame; false once a stop condition holds (scenario tests step with it).
  bool Frame();
  InputState& input() { return *input_; }

  /// Frames run so far.
  long long frames() const { return frames_; }
  /// The final state, as the report gives it (filled when the run ends).
  const RunReport& summary() const { return summary_; }

 private:
  bool ShouldStop() const;
  bool OpenInputSources();
  void PrepareLoop();
  bool OpenBackend();
  void TakeDueScreenshots();
  void SaveScreenshot(const std::string& path);
  void OnBackground(bool background);
  void Finish();
  RunReport MakeReport() const;

  AppOptions options_;
  Engine engine_;
  GameSettings settings_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Module> prefsWriter_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<ScriptSource> script_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<ReplaySource> replay_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AnimSystem> anim_;
  std::unique_ptr<WindowBackend> window_;
  std::vector<ScreenshotRequest> screenshots_;  // still to take, by time
  bool closed_ = false;
  bool loopReady_ = false, realTime_ = false;
  std::unique_ptr<WindowBackend::Events> events_;
  std::unique_ptr<FramePacer> pacer_;
  std::chrono::steady_clock::time_point lastFrame_;
  long long frames_ = 0;
  FrameStats frameStats_;
  std::chrono::steady_clock::time_point prevFrameStart_;
  bool timePrevFrame_ = false;  // the frame before this one is counted in frameStats_
  int prevDrawCalls_ = 0;
  int64_t prevTriangles_ = 0;
  DrawSplit prevSplit_, busiestSplit_;  // the last frame's draws by kind; the busiest frame's
  double cpuAtFirstTimed_ = -1,
         cpuEnd_ = 0;  // process CPU seconds when the first measured frame began
  RunReport summary_;
  bool finished_ = false;
};

}  // namespace kb
