#pragma once
// The arrow over the car that points at the active checkpoint.

#include "platform/scene/scene.h"

namespace kb::game {

class CarArrow : public Behaviour {
  KB_BEHAVIOUR(CarArrow)

 public:
  Ref<GameObject> target;

  void Start() override;
  void Update() override;
};

}  // namespace kb::game
