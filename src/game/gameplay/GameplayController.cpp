/*
 * Builds the driving scene from choices stored in prefs: the sky's hour, the environment, then
 * free drive or one career level. In career the order matters: InitLevels picks the record and
 * starts its timer, InitCar places the car from that record, and InitObjective pauses the timer
 * until the player accepts. selectedLevelInfo links the three steps. The root object of the mode
 * not chosen is destroyed.
 */
#include "game/gameplay/GameplayController.h"

#include "game/core/GameConstants.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/gameplay/Timer.h"
#include "game/menus/LoadingManager.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void GameplayController::Awake() {
  Instance = Ref<GameplayController>(*this);
}

void GameplayController::Start() {
  if (LoadingManager::Instance) LoadingManager::Instance->HideLoading();
  // Mode 0, also the default when nothing is stored, means 13:00; other values mean 20:00.
  skyManager->SetHour(prefs().GetInt(GameConstants::SelectedMode, 0) == 0 ? 13.0f : 20.0f);
  Instantiate(environment);

  if (prefs().GetInt(GameConstants::isFreeMode, 0) == 1) {
    freeMode->SetActive(true);
    Destroy(careerMode.get());
    InitCar();
    // Looked up once the car exists and before it is hidden; the kept reference still reaches the
    // arrow afterwards.
    arrow = Ref<GameObject>(Find("CarArrow"));
    if (arrow) arrow->SetActive(false);
    TimeSlot->SetActive(false);
    checkpointSlot->SetActive(false);
  } else {
    levelNo = prefs().GetInt(GameConstants::SelectedLevel, 0);
    if (levelsInfo.empty()) {
      log::Error("GameplayController: the scene has no career levels");
    } else if (levelNo < 0 || levelNo >= static_cast<int>(levelsInfo.size())) {
      // A stored level past the last record (or below the first): play the nearest one
      // rather than a scene without a level or a car.
      log::Warning("GameplayController: there is no level " + std::to_string(levelNo) +
                   "; playing the nearest one");
      // With 10 levels, a stored 12 becomes 9 and a stored -1 becomes 0.
      levelNo = levelNo < 0 ? 0 : static_cast<int>(levelsInfo.size()) - 1;
    }
    careerMode->SetActive(true);
    Destroy(freeMode.get());
    InitLevels();
    InitCar();
    InitObjective();
  }
  checkpointsPassed = 0;
  UpdateUI();
}

void GameplayController::InitLevels() {
  for (int i = 0; i < static_cast<int>(levelsInfo.size()); ++i) {
    LevelInfo& info = levelsInfo[i];
    if (i != levelNo) {
      Destroy(info.LevelObject.get());
      continue;
    }
    info.LevelObject->SetActive(true);
    // A copy of the record, though its references still name the same scene objects. It must be
    // set before UpdateCheckPointsText, which reads the total from it.
    selectedLevelInfo = info;
    // InitObjective pauses this again within the same Start, so no time runs off behind the
    // objective panel.
    if (info.isTimedLevel) Timer::Instance->StartTimer(info.levelTime);
    TimeSlot->SetActive(info.isTimedLevel);
    if (info.isCheckpointLevel) UpdateCheckPointsText();
    checkpointSlot->SetActive(info.isCheckpointLevel);
  }
  // levelNo counts from 0: with 10 levels the button shows up to index 8 and is hidden at 9.
  if (nextLevelButton)
    nextLevelButton->SetActive(levelNo + 1 < static_cast<int>(levelsInfo.size()));
}

void GameplayController::InitCar() {
  selectedCar = Ref<GameObject>(Instantiate(mainVehicle));
  // Free drive keeps the pose the car was created with; no record was selected there, so playerPos
  // must not be dereferenced.
  if (prefs().GetInt(GameConstants::isFreeMode, 0) != 0) return;
  Transform& start = *selectedLevelInfo.playerPos;
  selectedCar->transform().setPosition(start.position());
  selectedCar->transform().setRotation(start.rotation());
}

void GameplayController::InitObjective() {
  Timer::Instance->PauseTimer();
  LevelObjectiveText->text = selectedLevelInfo.levelObjective;
  GameplayButtonsHandler::Instance->ShowObjective();
}

void GameplayController::UpdateUI() {
  coinsText->text = std::to_string(prefs().GetInt(GameConstants::TotalCoins, 0));
}

void GameplayController::UpdateCheckPointsText() {
  checkpointsText->text = std::to_string(checkpointsPassed) + " / " +
                          std::to_string(selectedLevelInfo.totalCheckPoints);
}

void GameplayController::UpdateFreeModeCheckPointsText() {
  checkpointsText->text = std::to_string(checkpointsPassed) + " / 17";
}

}  // namespace kb::game
