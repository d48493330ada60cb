#pragma once
// Sets the driving scene up before its first frame: free drive or the chosen career level,
// day or night, the car at its start, the objective. Owns the coin and checkpoint counters
// and the references missions use (the car, the chosen level's record).

#include <vector>

#include "game/core/LevelInfo.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class GameplayController : public Behaviour {
  KB_BEHAVIOUR(GameplayController)

 public:
  inline static Ref<GameplayController> Instance;

  // Scene data.
  std::vector<LevelInfo> levelsInfo;
  Template mainVehicle;
  Ref<GameObject> freeMode;
  Ref<GameObject> careerMode;
  Template environment;
  Ref<SkySystem> skyManager;
  Ref<GameObject> checkpointSlot;
  Ref<GameObject> TimeSlot;
  Ref<Text> LevelObjectiveText;
  Ref<Text> coinsText;
  Ref<Text> checkpointsText;
  /// The complete panel's next-level button (optional): hidden on the last level, so that
  /// "next" never leads to a level that does not exist.
  Ref<GameObject> nextLevelButton;

  // Run-time state.
  Ref<GameObject> selectedCar;
  LevelInfo selectedLevelInfo;
  int checkpointsPassed = 0;
  int levelNo = 0;
  Ref<GameObject> arrow;

  void Awake() override;
  void Start() override;

  void InitCar();
  void InitLevels();
  void InitObjective();
  void UpdateUI();
  void UpdateCheckPointsText();
  void UpdateFreeModeCheckPointsText();
};

}  // namespace kb::game
