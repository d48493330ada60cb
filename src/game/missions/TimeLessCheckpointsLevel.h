/*
 * Gives the shared checkpoint starter this run's description and a blackout end that KB_INVOCABLE
 * registers, so it can be invoked by name.
 */
#pragma once
// The free map's untimed checkpoint run.

#include "game/missions/CheckpointJobStarter.h"

namespace kb::game {

class TimeLessCheckpointsLevel : public CheckpointJobStarter {
  KB_BEHAVIOUR(TimeLessCheckpointsLevel)
  KB_INVOCABLE(TimeLessCheckpointsLevel, RemoveBlackOut)

 public:
  void RemoveBlackOut();

 protected:
  const char* Description() const override {
    return "Pass All the Checkpoints to get 2,000 Coins.";
  }
};

}  // namespace kb::game
