#pragma once
// The mapping from a quality index to the renderer's named quality levels.

#include <string>

#include "platform/scene/scene.h"

namespace kb::game {

class ApplySettings : public Behaviour {
  KB_BEHAVIOUR(ApplySettings)

 public:
  /// The name of quality level `index` (0 lowest .. 5 highest); any other index, negative
  /// ones included, names level 3.
  std::string GetQualityLevel(int index) const;
};

}  // namespace kb::game
