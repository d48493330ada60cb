#pragma once
// The car chase intro's camera: keeps looking at the fleeing car.

#include "platform/scene/scene.h"

namespace kb::game {

class CarChaseAnimCamera : public Behaviour {
  KB_BEHAVIOUR(CarChaseAnimCamera)

 public:
  /// The fleeing car.
  Ref<Transform> car;

  void Update() override;
};

}  // namespace kb::game
