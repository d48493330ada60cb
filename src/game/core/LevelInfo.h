#pragma once
// One career level, as the driving scene's data describes it.

#include <string>

#include "platform/scene/scene.h"

namespace kb::game {

struct LevelInfo {
  LevelInfo() = default;

  /// Where the car starts: its world position and rotation are copied to the car.
  Ref<Transform> playerPos;
  bool isTimedLevel = false;
  /// Time limit in timer units (60 per second of game time); only when isTimedLevel.
  float levelTime = 0;
  /// The level counts checkpoints and shows the counter.
  bool isCheckpointLevel = false;
  /// The counter's total.
  int totalCheckPoints = 0;
  /// Shown on the objective panel at level start.
  std::string levelObjective;
  /// Holds all of the level's content: activated for the chosen level, destroyed otherwise.
  Ref<GameObject> LevelObject;
};

}  // namespace kb::game
