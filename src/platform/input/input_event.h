#pragma once
// One thing a source tells the input state: a key went down, the pointer moved, an axis was
// set. Sources queue events; InputState applies them at the start of the next frame.
//
// Each event also has a one-line text form, used by recordings:
//   key-down NAME            key-up NAME
//   axis NAME VALUE          (NAME may contain spaces: "axis Mouse X 0.5")
//   pointer-down B X Y       pointer-up B X Y        pointer-move X Y
//   scroll DX DY             (wheel notches; +DY away from the player)
//   touch-down ID X Y        touch-move ID X Y       touch-up ID X Y
//   accel X Y Z              (in g; a phone lying flat, screen up, reads 0 0 -1)
//   tilt-emulation 0|1       release-all
// Positions are pixels with the origin at the bottom-left of the screen. Numbers are written
// as the shortest text that reads back as the same 32-bit float.

#include <string>
#include <string_view>

#include "platform/math/math.h"

namespace kb {

struct InputEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    Axis,
    PointerDown,
    PointerUp,
    PointerMove,
    Scroll,
    TouchDown,
    TouchMove,
    TouchUp,
    Acceleration,
    TiltEmulation,
    ReleaseAll,
  };
  Type type = Type::KeyDown;
  std::string name;  ///< key or axis name
  int id = 0;        ///< pointer button (0 left, 1 right, 2 middle) or finger id; tilt on/off
  Vector2 pos;       ///< pixels from the bottom-left; the wheel delta for Scroll
  float value = 0;   ///< axis value
  Vector3 vec;       ///< acceleration in g

  bool operator==(const InputEvent&) const = default;

  /// The event's line (without a newline).
  std::string ToLine() const;
  /// Reads a line written by ToLine. On failure returns false and says why in `error`.
  static bool FromLine(std::string_view line, InputEvent& out, std::string& error);
};

}  // namespace kb
