#pragma once
// Removes its object once it has lived destroyTime seconds (skid-mark pieces).

#include "platform/scene/scene.h"

namespace kb::game {

class destroyAfter : public Behaviour {
  KB_BEHAVIOUR(destroyAfter)

 public:
  /// Seconds.
  float destroyTime = 5;
  /// Seconds lived so far.
  float timer = 0;

  void Update() override {
    timer += time().deltaTime();
    if (destroyTime <= timer) Destroy(&gameObject());
  }
};

}  // namespace kb::game
