#pragma once
// The size of the game's window (or offscreen frame) in pixels. The app's backend sets it
// when the window is made or resized; without one it is 1920 x 1080.

namespace kb {

class Screen {
 public:
  static int width();
  static int height();
  /// Sizes below 1 are taken as 1.
  static void SetSize(int width, int height);
};

}  // namespace kb
