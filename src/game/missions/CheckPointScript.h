#pragma once
// One gate of a checkpoint chain. Passing it hides it and shows the next; passing the
// last pays 2000 coins, shows the reward popup and ends the mission.

#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class Timer;

class CheckPointScript : public Behaviour {
  KB_BEHAVIOUR(CheckPointScript)
  KB_INVOCABLE(CheckPointScript, JobDone, RemoveUI)

 public:
  /// Coins for driving a checkpoint chain to its end.
  static constexpr int kChainReward = 2000;

  Ref<GameObject> nextChk;
  Ref<GameObject> blackOut;
  Ref<GameObject> coinsRewardUI;
  /// The time slot of the gameplay screen.
  Ref<GameObject> time;
  Ref<Timer> timer;
  std::vector<Ref<GameObject>> otherJobs;

  void OnTriggerEnter(Collider& other) override;
  void JobDone();
  void RemoveUI();
};

}  // namespace kb::game
