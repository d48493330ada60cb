#pragma once
// The names game code and input scripts use for keys, buttons and axes.
//
// Keys: "A".."Z", "0".."9", "F1".."F12", "Escape" (also the phone's back key), "Space",
// "Return", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "Up",
// "Down", "Left", "Right", "LeftShift", "RightShift", "LeftControl", "RightControl",
// "LeftAlt", "RightAlt", "Minus", "Equals", "Comma", "Period", "Slash", and the game
// controller's "JoystickButton0".."JoystickButton15" (0 is the bottom face button).
// Buttons: "Jump" (Space, JoystickButton0), "Submit" (Return, JoystickButton7), "Cancel"
// (Escape, JoystickButton1).
// Axes: "Horizontal" (Left/A -1, Right/D +1), "Vertical" (Down/S -1, Up/W +1), "Mouse X",
// "Mouse Y", "Mouse ScrollWheel".

#include <string>
#include <string_view>
#include <vector>

namespace kb::input {

/// Every key name, in a fixed order (the index is the key's slot in InputState).
const std::vector<std::string>& KeyNames();
/// Slot of a key name, or -1 when there is no such key. Names are case-sensitive.
int KeyIndex(std::string_view name);

/// The keys behind a button name; empty when there is no such button.
const std::vector<int>& ButtonKeys(std::string_view name);
bool IsButtonName(std::string_view name);

enum class AxisKind { Keys, MouseX, MouseY, ScrollWheel };
struct AxisDef {
  std::string name;
  AxisKind kind;
  std::vector<int> negative, positive;  ///< key slots, for AxisKind::Keys
};
const std::vector<AxisDef>& Axes();
/// Slot of an axis name, or -1.
int AxisIndex(std::string_view name);

}  // namespace kb::input
