/*
 * Walks the script's lines with a single cursor and turns those that are due into input events or
 * callbacks. Line times count from base_, which starts at 0 and jumps to the scene's activation
 * time whenever a wait-scene is passed. Presses made by taps and clicks are remembered in
 * releases_ and let go by the next Update, so BeginFrame has to run between two Updates for the
 * game to see them held.
 */
#include "platform/input/script_source.h"

#include "platform/runtime/log.h"

namespace kb {

ScriptSource::ScriptSource(InputScript script) : script_(std::move(script)) {}

std::string ScriptSource::where(const InputScript::Line& line) const {
  return script_.fileName() + ":" + std::to_string(line.lineNumber) + ": ";
}

void ScriptSource::fail(const InputScript::Line& line, const std::string& what) {
  ++failures_;
  log::Error(where(line) + what);
}

void ScriptSource::RunEnded() {
  if (next_ >= script_.lines().size()) return;
  const InputScript::Line& line = script_.lines()[next_];
  std::string why = line.command == InputScript::Command::WaitScene
                        ? "still waiting for scene \"" + line.arg + "\""
                        : "its time had not come";
  fail(line, "the run ended before this line ran (" + why + ")");
}

void ScriptSource::SceneActivated(const std::string& name, double gameTime) {
  lastScene_ = name;
  sawFirstScene_ = true;
  activations_.push_back({name, gameTime});
}

bool ScriptSource::waiting() const {
  return next_ < script_.lines().size() &&
         script_.lines()[next_].command == InputScript::Command::WaitScene;
}

void ScriptSource::Update(InputState& input, double gameTime, const std::string& activeScene) {
  // An activation already reported through SceneActivated has set lastScene_, so the same load is
  // not recorded twice here.
  if (!sawFirstScene_ || activeScene != lastScene_) {
    if (!activeScene.empty()) SceneActivated(activeScene, gameTime);
  }

  // Releases are queued before any new line runs, so a key tapped in two successive frames goes up
  // and then down again instead of ending released.
  for (const Release& r : releases_) {
    if (r.key.empty())
      input.PointerUp(0, r.pos);
    else
      input.KeyUp(r.key);
  }
  releases_.clear();

  const auto& lines = script_.lines();
  while (next_ < lines.size()) {
    const InputScript::Line& line = lines[next_];
    // A microsecond of slack, so that a line at 0.3 s runs in the frame that sums to 0.3 s.
    if (gameTime + 1e-6 < base_ + line.time) break;
    if (line.command == InputScript::Command::WaitScene) {
      // The earliest activation of that scene not claimed yet; older ones of other scenes go.
      size_t i = 0;
      while (i < activations_.size() && activations_[i].scene != line.arg) ++i;
      // Activations that don't match are dropped, so a later wait-scene cannot claim a scene that
      // came and went during this wait.
      if (i == activations_.size()) {
        activations_.clear();
        break;
      }
      // Time restarts at the activation, not at the moment the wait was noticed: with a scene
      // active at 4.0 s, a line at 1.0 s is due at 5.0 s. The erase includes the match, so one
      // activation satisfies one wait.
      base_ = activations_[i].time;
      activations_.erase(activations_.begin(), activations_.begin() + static_cast<long>(i) + 1);
      ++next_;
      continue;
    }
    run(line, input);
    ++next_;
  }
}

void ScriptSource::run(const InputScript::Line& line, InputState& input) {
  using C = InputScript::Command;
  switch (line.command) {
    case C::KeyDown:
      input.KeyDown(line.arg);
      break;
    case C::KeyUp:
      input.KeyUp(line.arg);
      break;
    case C::KeyTap:
      input.KeyDown(line.arg);
      releases_.push_back({line.arg, {}});
      break;
    case C::Axis:
      input.SetAxis(line.arg, line.x);
      break;
    case C::Click: {
      // A failed click is counted, but Update still steps past the line and the script goes on.
      if (!locateUi) {
        fail(line, "click " + line.arg + ": this run has no UI to click in");
        break;
      }
      ClickTarget target = locateUi(line.arg);
      if (!target.at) {
        fail(line, "click " + line.arg + ": " +
                       (target.problem.empty() ? "no active UI object there" : target.problem));
        break;
      }
      input.PointerDown(0, *target.at);
      // The release reuses the press position, so both land on the same point even if the object
      // moves in between.
      releases_.push_back({"", *target.at});
      break;
    }
    case C::ClickAt: {
      Vector2 at{line.x, line.y};
      input.PointerDown(0, at);
      releases_.push_back({"", at});
      break;
    }
    case C::Screenshot: {
      std::string problem =
          onScreenshot ? onScreenshot(line.arg) : "this run cannot take screenshots";
      if (!problem.empty()) fail(line, "screenshot " + line.arg + ": " + problem);
      break;
    }
    case C::Quit:
      if (onQuit)
        onQuit();
      else
        fail(line, "quit: nothing listens for quit in this run");
      break;
    // Update handles wait-scene itself and does not pass it to run.
    case C::WaitScene:
      break;
  }
}

}  // namespace kb
