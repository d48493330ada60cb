#pragma once
// A speed trap: passing through at or above minSpeed pays bitCoinsReward coins; slower,
// it tells the player the speed it wants and theirs. Its message shows for 1.5 s.

#include <string>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class SpeedCheck : public Behaviour {
  KB_BEHAVIOUR(SpeedCheck)
  KB_INVOCABLE(SpeedCheck, removeRewardUI)

 public:
  /// Required speed, km/h (equal qualifies).
  float minSpeed = 0;
  /// Coins paid per qualifying pass.
  int bitCoinsReward = 0;
  /// The message panel; its first child carries the message Text.
  Ref<GameObject> coinsRewardUI;

  void OnTriggerEnter(Collider& other) override;
  void removeRewardUI();

  /// "500 Coins  Rewarded".
  static std::string RewardText(int reward);
  /// "Required Speed: 60    Your Speed: 59.9".
  static std::string TooSlowText(float minSpeed, float speedKmh);

 private:
  void ShowMessage(const std::string& message);
};

}  // namespace kb::game
