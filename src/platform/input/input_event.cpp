/*
 * Converts input events to one-line text and back. ToLine and FromLine share the kForms table for
 * the first word, and each has a switch that fixes which fields follow it, so the table and both
 * switches must change together. FromLine splits the line into views, finds the form, then checks
 * counts, names and ranges before it hands over a finished event.
 */
#include "platform/input/input_event.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/input/input_names.h"

namespace kb {
namespace {

// Without a precision argument std::to_chars writes the shortest form, so 0.5f gives "0.5". 32
// bytes hold any float written this way, so the error code is not looked at.
std::string num(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Cuts at runs of blanks, so no word is empty; the '\r' of a CRLF line counts as a blank. The
// views point into s and live only as long as its text.
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be a number, so "1.5x" fails. std::from_chars also accepts "inf" and "nan",
// hence the isfinite test.
bool toFloat(std::string_view s, float& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Rejects trailing characters, as in "1.5", and values that overflow int.
bool toInt(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct Form {
  InputEvent::Type type;
  const char* word;
};
constexpr Form kForms[] = {
    {InputEvent::Type::KeyDown, "key-down"},
    {InputEvent::Type::KeyUp, "key-up"},
    {InputEvent::Type::Axis, "axis"},
    {InputEvent::Type::PointerDown, "pointer-down"},
    {InputEvent::Type::PointerUp, "pointer-up"},
    {InputEvent::Type::PointerMove, "pointer-move"},
    {InputEvent::Type::Scroll, "scroll"},
    {InputEvent::Type::TouchDown, "touch-down"},
    {InputEvent::Type::TouchMove, "touch-move"},
    {InputEvent::Type::TouchUp, "touch-up"},
    {InputEvent::Type::Acceleration, "accel"},
    {InputEvent::Type::TiltEmulation, "tilt-emulation"},
    {InputEvent::Type::ReleaseAll, "release-all"},
};

const char* word(InputEvent::Type t) {
  for (const Form& f : kForms)
    if (f.type == t) return f.word;
  // Reached only for a value outside the enum, as kForms has an entry for each Type.
  return "?";
}

}  // namespace

std::string InputEvent::ToLine() const {
  std::string w = word(type);
  switch (type) {
    case Type::KeyDown:
    case Type::KeyUp:
      return w + " " + name;
    case Type::Axis:
      return w + " " + name + " " + num(value);
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
      return w + " " + std::to_string(id) + " " + num(pos.x) + " " + num(pos.y);
    case Type::PointerMove:
    case Type::Scroll:
      return w + " " + num(pos.x) + " " + num(pos.y);
    case Type::Acceleration:
      return w + " " + num(vec.x) + " " + num(vec.y) + " " + num(vec.z);
    case Type::TiltEmulation:
      return w + " " + std::to_string(id);
    case Type::ReleaseAll:
      return w;
  }
  return w;
}

bool InputEvent::FromLine(std::string_view line, InputEvent& out, std::string& error) {
  auto t = split(line);
  if (t.empty()) {
    error = "empty event line";
    return false;
  }
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (t[0] == f.word) form = &f;
  if (!form) {
    error = "unknown event \"" + std::string(t[0]) + "\"";
    return false;
  }
  InputEvent e;
  e.type = form->type;
  // Checks for exactly n words after the event word: with n = 2, "scroll 0 1" has three words and
  // passes.
  auto want = [&](size_t n) {
    if (t.size() == n + 1) return true;
    error =
        std::string(form->word) + " takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s");
    return false;
  };
  // Fills dst in order, starting at word `from`. It does not check the count, so the caller must
  // first make sure that the words exist.
  auto numbers = [&](size_t from, std::initializer_list<float*> dst) {
    size_t i = from;
    for (float* d : dst) {
      if (!toFloat(t[i], *d)) {
        error = "\"" + std::string(t[i]) + "\" is not a finite number";
        return false;
      }
      ++i;
    }
    return true;
  };
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
      if (!want(1)) return false;
      if (input::KeyIndex(t[1]) < 0) {
        error = "unknown key \"" + std::string(t[1]) + "\"";
        return false;
      }
      e.name = std::string(t[1]);
      break;
    case Type::Axis: {
      if (t.size() < 3) {
        error = "axis takes a name and a value";
        return false;
      }
      // The name runs from the second word to the one before the value.
      size_t start = t[1].data() - line.data();
      // The words are views into line, so pointer differences give offsets. For "axis Mouse X 0.5"
      // start is 5 and end is 12, which yields "Mouse X" with its inner blanks as written.
      size_t end = t[t.size() - 2].data() + t[t.size() - 2].size() - line.data();
      e.name = std::string(line.substr(start, end - start));
      if (input::AxisIndex(e.name) < 0) {
        error = "unknown axis \"" + e.name + "\"";
        return false;
      }
      if (!numbers(t.size() - 1, {&e.value})) return false;
      break;
    }
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
      if (!want(3)) return false;
      // The range depends on the type: buttons stop at 2, while finger ids have no upper bound but
      // that of int.
      if (!toInt(t[1], e.id) || e.id < 0 ||
          ((e.type == Type::PointerDown || e.type == Type::PointerUp) && e.id > 2)) {
        error = "\"" + std::string(t[1]) + "\" is not a " +
                (e.type == Type::PointerDown || e.type == Type::PointerUp ? "pointer button (0-2)"
                                                                          : "finger id");
        return false;
      }
      if (!numbers(2, {&e.pos.x, &e.pos.y})) return false;
      break;
    case Type::PointerMove:
    case Type::Scroll:
      if (!want(2) || !numbers(1, {&e.pos.x, &e.pos.y})) return false;
      break;
    case Type::Acceleration:
      if (!want(3) || !numbers(1, {&e.vec.x, &e.vec.y, &e.vec.z})) return false;
      break;
    case Type::TiltEmulation:
      if (!want(1)) return false;
      if (t[1] != "0" && t[1] != "1") {
        error = "tilt-emulation takes 0 or 1";
        return false;
      }
      e.id = t[1] == "1";
      break;
    case Type::ReleaseAll:
      if (!want(0)) return false;
      break;
  }
  // out is written only here, so a failed parse leaves the caller's event as it was.
  out = std::move(e);
  return true;
}

}  // namespace kb
