#pragma once
// The driving scene's panels and their buttons: objective, pause, level complete, level
// failed and time up. Missions and the timer call it when a level ends; it pays the
// level-complete reward and unlocks the next level.

#include "platform/scene/scene.h"

namespace kb::game {

class GameplayButtonsHandler : public Behaviour {
  KB_BEHAVIOUR(GameplayButtonsHandler)

 public:
  /// Coins for finishing a level.
  static constexpr int kLevelReward = 500;

  inline static Ref<GameplayButtonsHandler> Instance;

  Ref<GameObject> gameCompleteScreen;
  Ref<GameObject> gameFailScreen;
  Ref<GameObject> timeUpScreen;
  Ref<GameObject> gamePauseScreen;
  Ref<GameObject> levelObjectiveScreen;

  void Awake() override;

  void PauseButtonPressed();
  void ResumeButtonPressed();
  void HomeButtonPressed();
  void RestartButtonPressed();
  void NextButtonPressed();
  void LevelObjectiveOKButtonPressed();
  void ShowObjective();
  void GameCompleted();
  void GameFailed();
  void TimesUp();

 private:
  void ButtonSound();
};

}  // namespace kb::game
