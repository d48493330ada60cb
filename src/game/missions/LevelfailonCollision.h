#pragma once
// A hazard volume: the player's car driving into it fails the level (the failed panel).

#include <cstdint>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class LevelfailonCollision : public Behaviour {
  KB_BEHAVIOUR(LevelfailonCollision)

 public:
  void OnTriggerEnter(Collider& other) override;

 private:
  // The car's body, cabin and probe enter together; the level fails once for them.
  int64_t failedFrame_ = -1;
};

}  // namespace kb::game
