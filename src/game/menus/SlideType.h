#pragma once
// The edge of the screen a sliding window comes in from.

namespace kb::game {

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

}  // namespace kb::game
