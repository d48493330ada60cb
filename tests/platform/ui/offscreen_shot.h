#pragma once
// Draws one frame of an engine's UI with real GL into an offscreen surface and reads it
// back. Kept apart from the widget headers so that test files need no render headers.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace kb {
class Engine;
class UiSystem;
}  // namespace kb

namespace kb::test {

struct OffscreenShot {
  bool ok = false;
  std::string why;  ///< when not ok: why no GL context could be made
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  ///< top row first
  /// Pixel at (x, y) counted from the bottom-left, as the UI measures.
  Color At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
  }
};

/// Opens an offscreen GL surface of the size, draws `frames` frames of the engine with a
/// renderer attached and returns the last. With KB_UI_TEST_SHOTS=<folder> set the frame
/// is also written there as <name>.png, to look at.
OffscreenShot DrawOffscreen(Engine& engine, UiSystem& ui, int width, int height,
                            const std::string& name, int frames = 2);

}  // namespace kb::test
