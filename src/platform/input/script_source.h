#pragma once
// Plays an input script into the input state, frame by frame.
//
// Each frame, before InputState::BeginFrame, the app calls Update with the game time and the
// active scene. Every line that is due runs, in order; a `wait-scene` holds the lines after
// it until its scene becomes active (a scene load that finished after the previous
// `wait-scene`; the first one also accepts the scene the run started in).
//
// Clicks become pointer presses, so they reach the UI the way a player's would and a
// recording of the run holds them: `click PATH` asks `locateUi` where the object is on
// screen, presses the left button there this frame and lets go the next.
//
// A line that cannot be carried out (a click on an object that is missing, covered or not
// interactable, a screenshot the run cannot take, a line the run ended before) logs one
// error that says why and counts in `failures()`; the app ends such a run with status 3.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/input/input_state.h"
#include "platform/math/math.h"

namespace kb {

class ScriptSource {
 public:
  explicit ScriptSource(InputScript script);

  /// Where a click on a UI object lands, or why it cannot.
  struct ClickTarget {
    std::optional<Vector2> at;  ///< pixels from the bottom-left; empty when it cannot land
    std::string problem;        ///< why not ("covered by Adverts/Video")
  };
  /// Where a press on the UI object at a path ("MainMenuCanvas/MainMenu/Play") would reach
  /// it. The UI connects it.
  std::function<ClickTarget(const std::string& path)> locateUi;
  /// A `screenshot FILE` line ran: save the frame to FILE. Returns an empty string when the
  /// picture will be taken, otherwise why it cannot be.
  std::function<std::string(const std::string& file)> onScreenshot;
  /// A `quit` line ran: end the run after this frame.
  std::function<void()> onQuit;

  /// Runs the lines due at `gameTime` (scaled seconds since the run started).
  void Update(InputState& input, double gameTime, const std::string& activeScene);
  /// A scene became active at `gameTime`, including a reload of the scene already shown.
  /// (Update notices changes of the scene name by itself; this also catches reloads.)
  void SceneActivated(const std::string& name, double gameTime);

  /// The run is over: a line that never ran is a failure too (one error for the first).
  void RunEnded();
  /// Lines that could not be carried out.
  int failures() const { return failures_; }

  /// Every line has run.
  bool finished() const { return next_ >= script_.lines().size() && releases_.empty(); }
  /// The script is held by a wait-scene.
  bool waiting() const;

 private:
  struct Activation {
    std::string scene;
    double time;
  };
  void run(const InputScript::Line& line, InputState& input);
  std::string where(const InputScript::Line& line) const;
  void fail(const InputScript::Line& line, const std::string& what);

  InputScript script_;
  size_t next_ = 0;
  double base_ = 0;                      // game time the current lines count from
  std::vector<Activation> activations_;  // scene activations not yet claimed by a wait-scene
  std::string lastScene_;
  bool sawFirstScene_ = false;
  int failures_ = 0;
  // Presses to let go at the next Update (key taps, clicks).
  struct Release {
    std::string key;  // empty: the left pointer button
    Vector2 pos;
  };
  std::vector<Release> releases_;
};

}  // namespace kb
