#pragma once
// Plays back a file written by InputRecorder: each frame gets exactly the events the
// recorded frame applied, and the app can run each frame with the recorded frame time, so
// the run repeats frame for frame in any backend.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_state.h"

namespace kb {

class ReplaySource {
 public:
  /// Reads a recording. On a bad line logs one error "<file>:<line>: <what>" and returns null.
  static std::unique_ptr<ReplaySource> Load(const std::string& path);
  /// Reads recording text; `fileName` names it in errors.
  static std::unique_ptr<ReplaySource> Parse(const std::string& text, const std::string& fileName,
                                             std::string& error);

  /// Frame time of the frame Feed plays next; nothing once every frame has played.
  std::optional<float> NextFrameTime() const;
  /// Call before InputState::BeginFrame: queues the next recorded frame's events. Returns
  /// false (and queues nothing) when the recording has ended.
  bool Feed(InputState& input);

  bool finished() const { return next_ >= frames_.size(); }
  size_t frameCount() const { return frames_.size(); }
  /// The recorded screen size, when the recording names one.
  std::optional<std::pair<int, int>> screenSize() const { return screen_; }

 private:
  struct Frame {
    float dt = 0;
    std::vector<InputEvent> events;
  };
  std::vector<Frame> frames_;
  size_t next_ = 0;
  std::optional<std::pair<int, int>> screen_;
};

}  // namespace kb
