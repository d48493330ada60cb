#pragma once
// A coin pickup of the free map: worth 2 coins, hidden when the car's body touches it and
// back again ReSpawnAfter seconds later.

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class CollectCoin : public Behaviour {
  KB_BEHAVIOUR(CollectCoin)
  KB_INVOCABLE(CollectCoin, Respawn)

 public:
  /// Seconds of game time until a collected coin comes back.
  int ReSpawnAfter = 20;

  void OnTriggerEnter(Collider& other) override;
  /// Shows the coin again.
  void Respawn();
};

}  // namespace kb::game
