/*
 * Holds the fixed tables of key, button and axis names and turns names into slots. A slot is a
 * position in its table, and InputState sizes its arrays by the key and axis tables, so their
 * order and length must not change while the program runs. Each table is a function-local static
 * built on first use, which lets the button and axis tables call KeyIndex while they are being
 * built.
 */
#include "platform/input/input_names.h"

#include <unordered_map>

namespace kb::input {
namespace {

// The order sets the slots: letters take 0-25, digits 26-35, F1-F12 36-47, the named keys 48-73
// and the joystick buttons 74-89.
std::vector<std::string> makeKeyNames() {
  std::vector<std::string> k;
  for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
  for (int i = 1; i <= 12; ++i) k.push_back("F" + std::to_string(i));
  for (const char* n :
       {"Escape", "Space",     "Return",     "Tab",         "Backspace",    "Delete",  "Insert",
        "Home",   "End",       "PageUp",     "PageDown",    "Up",           "Down",    "Left",
        "Right",  "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
        "Minus",  "Equals",    "Comma",      "Period",      "Slash"})
    k.emplace_back(n);
  for (int i = 0; i < 16; ++i) k.push_back("JoystickButton" + std::to_string(i));
  return k;
}

const std::unordered_map<std::string_view, int>& keyIndex() {
  static const std::unordered_map<std::string_view, int> m = [] {
    std::unordered_map<std::string_view, int> out;
    // The map's string_view keys point into these strings, which stay put because the vector is
    // never changed.
    const auto& names = KeyNames();
    for (size_t i = 0; i < names.size(); ++i) out.emplace(names[i], static_cast<int>(i));
    return out;
  }();
  return m;
}

// Each name must be in KeyNames: an unknown one would enter the list as -1, and InputState uses
// these slots as indexes without a check.
std::vector<int> keys(std::initializer_list<const char*> names) {
  std::vector<int> out;
  for (const char* n : names) out.push_back(KeyIndex(n));
  return out;
}

struct Button {
  std::string name;
  std::vector<int> keys;
};

const std::vector<Button>& buttons() {
  static const std::vector<Button> b = {
      {"Jump", keys({"Space", "JoystickButton0"})},
      {"Submit", keys({"Return", "JoystickButton7"})},
      {"Cancel", keys({"Escape", "JoystickButton1"})},
  };
  return b;
}

}  // namespace

const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = makeKeyNames();
  return names;
}

int KeyIndex(std::string_view name) {
  auto it = keyIndex().find(name);
  return it == keyIndex().end() ? -1 : it->second;
}

const std::vector<int>& ButtonKeys(std::string_view name) {
  static const std::vector<int> none;
  for (const Button& b : buttons())
    if (b.name == name) return b.keys;
  return none;
}

bool IsButtonName(std::string_view name) {
  // Works because each button in the table has at least one key.
  return !ButtonKeys(name).empty();
}

const std::vector<AxisDef>& Axes() {
  static const std::vector<AxisDef> axes = {
      {"Horizontal", AxisKind::Keys, keys({"Left", "A"}), keys({"Right", "D"})},
      {"Vertical", AxisKind::Keys, keys({"Down", "S"}), keys({"Up", "W"})},
      {"Mouse X", AxisKind::MouseX, {}, {}},
      {"Mouse Y", AxisKind::MouseY, {}, {}},
      {"Mouse ScrollWheel", AxisKind::ScrollWheel, {}, {}},
  };
  return axes;
}

int AxisIndex(std::string_view name) {
  const auto& axes = Axes();
  for (size_t i = 0; i < axes.size(); ++i)
    if (axes[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace kb::input
