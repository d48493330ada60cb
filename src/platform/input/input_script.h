#pragma once
// An input script: a text file of timed lines that drives a run (tests, bots, demos).
//
//   # a comment; blank lines are fine
//   T COMMAND ARGS
//
// T is game seconds (scaled time, >= 0), counted from the start of the run or from the last
// `wait-scene`; times never go backwards, except that a `wait-scene` may carry any time (it
// starts waiting once the lines before it have run, and not before its own time). Commands:
//   key-down NAME        key-up NAME        key-tap NAME (down now, up next frame)
//   axis NAME VALUE      sets an axis until set again ("axis Horizontal -1", "axis Mouse X 0")
//   click PATH           clicks the UI object at PATH (e.g. MainMenuCanvas/MainMenu/Play)
//   click-at X Y         clicks at pixels X Y from the bottom-left of the screen
//   wait-scene NAME      waits for scene NAME to become active; later times count from then
//   screenshot FILE      saves a picture of the frame
//   quit                 ends the run
// Key and axis names are those of input_names.h. A '#' that starts a word starts a comment.

#include <optional>
#include <string>
#include <vector>

namespace kb {

class InputScript {
 public:
  enum class Command { KeyDown, KeyUp, KeyTap, Axis, Click, ClickAt, WaitScene, Screenshot, Quit };
  struct Line {
    double time = 0;  ///< seconds after the start or the last wait-scene
    Command command = Command::Quit;
    std::string arg;     ///< key, axis, UI path, scene or file name
    float x = 0, y = 0;  ///< the axis value (x), or the click position
    int lineNumber = 0;  ///< in the file, from 1
  };

  /// Reads a script file. On a bad line (or a missing file) logs one error
  /// "<file>:<line>: <what>" and returns nothing.
  static std::optional<InputScript> Load(const std::string& path);
  /// Reads script text; `fileName` names it in errors. On failure `error` holds the message.
  static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                          std::string& error);

  const std::vector<Line>& lines() const { return lines_; }
  const std::string& fileName() const { return fileName_; }

 private:
  std::vector<Line> lines_;
  std::string fileName_;
};

}  // namespace kb
