#pragma once
// The free map's checkpoint run against a countdown of 9000 units (150 seconds).

#include "game/missions/CheckpointJobStarter.h"

namespace kb::game {

class Timer;

class TimedCheckpointLevel : public CheckpointJobStarter {
  KB_BEHAVIOUR(TimedCheckpointLevel)
  KB_INVOCABLE(TimedCheckpointLevel, RemoveBlackOut)

 public:
  /// The timed run's countdown, timer units (150 s).
  static constexpr float kTimeLimit = 9000.0f;

  Ref<Timer> timer;
  /// The time slot of the gameplay screen.
  Ref<GameObject> time;

  void RemoveBlackOut();

 protected:
  const char* Description() const override {
    return "Pass All the Checkpoints in the given time to get 2,000 Coins.";
  }
};

}  // namespace kb::game
