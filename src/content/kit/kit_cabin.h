#pragma once
// The kit car's cabin: seats and dashboard, the steering wheel, and a binnacle behind the
// wheel with a speedometer and a rev counter whose needles the gearbox turns.

#include "content/kit/kit_art.h"
#include "platform/scene/scene.h"

namespace kb::content {

struct KitCabin {
  GameObject* cabin = nullptr;
  /// "Cabin/SteeringWheel", turned about its own Y axis.
  Transform* steeringWheel = nullptr;
  GameObject* speedNeedle = nullptr;
  GameObject* revNeedle = nullptr;
};

/// Adds "Cabin" under `root` (in the car's own space).
KitCabin AddKitCabin(Engine& e, Transform& root, const KitArt& art);

}  // namespace kb::content
