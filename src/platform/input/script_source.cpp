#include "platform/input/script_source.h"

#include "platform/runtime/log.h"

namespace kb {

ScriptSource::ScriptSource(InputScript script) : script_(std::move(script)) {}

std::string ScriptSource::where(const InputScript::Line& line) const {
  return script_.fileName() + ":" + std::to_string(line.lineNumber) + ": ";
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
  if (!sawFirstScene_ || activeScene != lastScene_) {
    if (!activeScene.empty()) SceneActivated(activeScene, gameTime);
  }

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
      if (i == activations_.size()) {
        activations_.clear();
        break;
      }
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
      std::optional<Vector2> at = locateUi ? locateUi(line.arg) : std::nullopt;
      if (!locateUi) {
        log::Error(where(line) + "click: this run has no UI to click in");
        break;
      }
      if (!at) {
        log::Error(where(line) + "click: no active UI object at \"" + line.arg + "\"");
        break;
      }
      input.PointerDown(0, *at);
      releases_.push_back({"", *at});
      break;
    }
    case C::ClickAt: {
      Vector2 at{line.x, line.y};
      input.PointerDown(0, at);
      releases_.push_back({"", at});
      break;
    }
    case C::Screenshot:
      if (onScreenshot)
        onScreenshot(line.arg);
      else
        log::Error(where(line) + "screenshot: this run cannot take screenshots");
      break;
    case C::Quit:
      if (onQuit)
        onQuit();
      else
        log::Error(where(line) + "quit: nothing listens for quit in this run");
      break;
    case C::WaitScene:
      break;
  }
}

}  // namespace kb
