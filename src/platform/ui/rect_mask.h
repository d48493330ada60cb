#pragma once
// Clips what its object's children draw (and where they can be pressed) to its
// rectangle, as seen on screen (the bounds, when the rectangle is turned).

#include "platform/scene/component.h"

namespace kb {

class RectMask : public Component {
 public:
  const char* typeName() const override { return "RectMask"; }
};

}  // namespace kb
