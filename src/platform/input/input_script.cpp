/*
 * Reads timed script lines into a list of checked commands. Load reads the file and passes its
 * text to Parse, which strips each line, takes off the time and the command word, and leaves the
 * rest to readArgs. Reading stops at the first bad line, and no partial script is returned. Words
 * are passed around as views into the current line, so what a Line keeps is copied into its own
 * string.
 */
#include "platform/input/input_script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/input/input_names.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts a comment: '#' at the start of the line or after a space.
std::string_view stripComment(std::string_view s) {
  // "click A/B#2" keeps its '#', while "click A #2" loses everything from the '#' on.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) return s.substr(0, i);
  return s;
}

// Takes the first word off `s`.
std::string_view word(std::string_view& s) {
  // Trimming first means that an empty result can only say that s held no words. Afterwards s
  // starts at the next word.
  s = trim(s);
  size_t i = 0;
  while (i < s.size() && !isSpace(s[i])) ++i;
  std::string_view w = s.substr(0, i);
  s = trim(s.substr(i));
  return w;
}

template <class T>
bool number(std::string_view s, T& v) {
  if (s.empty()) return false;
  // Serves both the double time and the float values. The whole word must be used up, and isfinite
  // turns away "inf" and "nan", which std::from_chars accepts.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

struct Name {
  const char* word;
  InputScript::Command command;
};
constexpr Name kCommands[] = {
    {"key-down", InputScript::Command::KeyDown},
    {"key-up", InputScript::Command::KeyUp},
    {"key-tap", InputScript::Command::KeyTap},
    {"axis", InputScript::Command::Axis},
    {"click", InputScript::Command::Click},
    {"click-at", InputScript::Command::ClickAt},
    {"wait-scene", InputScript::Command::WaitScene},
    {"screenshot", InputScript::Command::Screenshot},
    {"quit", InputScript::Command::Quit},
};

// Reads the arguments of one command into `line`; returns what is wrong, or "".
std::string readArgs(const std::string& cmd, std::string_view rest, InputScript::Line& line) {
  using C = InputScript::Command;
  // rest comes in trimmed, with the time and command already removed. On an error `line` may be
  // half filled; Parse then drops it.
  switch (line.command) {
    case C::KeyDown:
    case C::KeyUp:
    case C::KeyTap: {
      std::string_view name = word(rest);
      if (name.empty()) return cmd + " needs a key name";
      if (!rest.empty()) return cmd + " takes one key name";
      if (input::KeyIndex(name) < 0) return "unknown key \"" + std::string(name) + "\"";
      line.arg = name;
      return "";
    }
    case C::Axis: {
      // The name may hold spaces ("Mouse X"); the value is the last word.
      size_t cut = rest.find_last_of(" \t");
      if (rest.empty() || cut == std::string_view::npos) return "axis needs a name and a value";
      // For "Mouse X 0.5" the cut is at 7, giving "Mouse X" and "0.5"; trim removes further blanks
      // between them.
      std::string_view name = trim(rest.substr(0, cut)), value = trim(rest.substr(cut + 1));
      if (input::AxisIndex(name) < 0) return "unknown axis \"" + std::string(name) + "\"";
      if (!number(value, line.x))
        return "axis value \"" + std::string(value) + "\" is not a number";
      line.arg = name;
      return "";
    }
    case C::Click:
    case C::WaitScene:
    case C::Screenshot:
      if (rest.empty())
        return cmd + (line.command == C::Click       ? " needs a UI object path"
                      : line.command == C::WaitScene ? " needs a scene name"
                                                     : " needs a file name");
      // The whole rest is the argument, so paths, scene names and file names may contain spaces.
      line.arg = rest;
      return "";
    case C::ClickAt: {
      // Declarators run left to right, so x gets the first word and y the second; anything still
      // in rest is one too many.
      std::string_view x = word(rest), y = word(rest);
      if (y.empty() || !rest.empty()) return "click-at takes two numbers, X and Y";
      if (!number(x, line.x) || !number(y, line.y))
        return "click-at position \"" + std::string(x) + " " + std::string(y) +
               "\" is not two numbers";
      return "";
    }
    case C::Quit:
      if (!rest.empty()) return "quit takes nothing after it";
      return "";
  }
  return "";
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
  InputScript script;
  script.fileName_ = fileName;
  std::istringstream in(text);
  std::string raw;
  int number_ = 0;
  double last = 0;
  // Returns nullopt so that a caller can end the parse with `return fail(...)`.
  auto fail = [&](const std::string& what) {
    error = fileName + ":" + std::to_string(number_) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so errors show the line's true place in
    // the file.
    ++number_;
    // rest points into raw, which the next getline overwrites.
    std::string_view rest = trim(stripComment(raw));
    if (rest.empty()) continue;
    Line line;
    line.lineNumber = number_;
    std::string_view t = word(rest);
    if (!number(t, line.time) || line.time < 0)
      return fail("\"" + std::string(t) + "\" is not a time in seconds (a number, 0 or more)");
    std::string cmd(word(rest));
    if (cmd.empty()) return fail("a command must follow the time");
    const Name* found = nullptr;
    for (const Name& n : kCommands)
      if (cmd == n.word) found = &n;
    if (!found)
      return fail("unknown command \"" + cmd +
                  "\" (key-down, key-up, key-tap, axis, click, click-at, wait-scene, "
                  "screenshot, quit)");
    line.command = found->command;
    // Equal times are allowed and keep their file order. A wait-scene sets last back to 0, so "0.5
    // key-tap Space" passes after "5 wait-scene Menu".
    if (line.time < last && line.command != Command::WaitScene)
      return fail("time " + std::string(t) + " is earlier than the line before it");
    if (std::string what = readArgs(cmd, rest, line); !what.empty()) return fail(what);
    // After a wait-scene the clock starts again from 0.
    last = line.command == Command::WaitScene ? 0 : line.time;
    script.lines_.push_back(std::move(line));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error(path + ": cannot read the input script (" + std::strerror(errno) + ")");
    return std::nullopt;
  }
  std::stringstream ss;
  // An empty file makes this insertion set failbit on ss, but str() still returns "", which Parse
  // turns into a script with no lines.
  ss << in.rdbuf();
  std::string error;
  auto script = Parse(ss.str(), path, error);
  // The message already starts with the path and line number, since Parse was given path as the
  // file name.
  if (!script) log::Error(error);
  return script;
}

}  // namespace kb
