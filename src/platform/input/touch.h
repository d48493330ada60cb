#pragma once
// One finger on the screen.

#include "platform/math/math.h"

namespace kb {

enum class TouchPhase {
  Began,       ///< the finger came down this frame
  Moved,       ///< it moved this frame
  Stationary,  ///< it stayed put this frame
  Ended,       ///< it lifted this frame (the touch is gone next frame)
};

struct Touch {
  int fingerId = 0;       ///< stable while the finger stays down; small numbers, reused
  Vector2 position;       ///< pixels from the bottom-left of the screen
  Vector2 deltaPosition;  ///< movement this frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace kb
