#pragma once
// Writes every frame's input to a file, so that a run can be replayed frame for frame.
//
// The file is text, one line per fact:
//   kerbside-input 1          the first line: format and version
//   screen W H                optional: the screen size in pixels the positions refer to
//   frame DT                  a frame began, DT real seconds long
//   <event>                   each event applied in that frame, in order, in the form of
//                             InputEvent::ToLine (key-down Space, pointer-down 0 640 360...)
// Lines starting with '#' are comments.

#include <fstream>
#include <memory>
#include <string>

#include "platform/input/input_state.h"

namespace kb {

class InputRecorder {
 public:
  /// Creates (or replaces) the file. On failure logs one error and returns null.
  static std::unique_ptr<InputRecorder> Open(const std::string& path);
  ~InputRecorder();

  /// Notes the screen size the positions refer to (before the first frame).
  void SetScreenSize(int width, int height);
  /// Call right after InputState::BeginFrame: writes the frame and what it applied.
  void RecordFrame(const InputState& input);
  /// Writes out what is buffered. Also done every second of frames and when destroyed.
  void Flush();

  long frames() const { return frames_; }
  const std::string& path() const { return path_; }

 private:
  InputRecorder(std::string path, std::ofstream out);
  std::string path_;
  std::ofstream out_;
  long frames_ = 0;
  bool failed_ = false;
};

}  // namespace kb
