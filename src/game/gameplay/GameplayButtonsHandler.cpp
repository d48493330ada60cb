/*
 * Switches the scene's panels and keeps the countdown in step with them: opening the pause or a
 * result panel pauses the Timer, closing the pause or objective panel resumes it. Buttons that
 * leave the scene set the time scale to 1 and load through LoadingManager. The chosen level and
 * the progress pass from one scene load to the next in prefs.
 */
#include "game/gameplay/GameplayButtonsHandler.h"

#include "game/ads/AdsHandler.h"
#include "game/ads/DisplayAds.h"
#include "game/core/CoinBalance.h"
#include "game/core/GameConstants.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/Timer.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void GameplayButtonsHandler::Awake() {
  Instance = Ref<GameplayButtonsHandler>(*this);
}

void GameplayButtonsHandler::ButtonSound() {
  // Without a sound controller the buttons still work, silently.
  if (SoundAndMusicController::Instance)
    SoundAndMusicController::Instance->PlayButtonPressedSound();
}

void GameplayButtonsHandler::PauseButtonPressed() {
  ButtonSound();
  gamePauseScreen->SetActive(true);
  Timer::Instance->PauseTimer();
  DisplayAds::Instance->ShowInterstitial();
}

void GameplayButtonsHandler::ResumeButtonPressed() {
  ButtonSound();
  time().setTimeScale(1.0f);
  // The countdown of a level or a timed job still running goes on; one that never started
  // or whose job has ended stays stopped.
  Timer::Instance->ResumeTimer();
  gamePauseScreen->SetActive(false);
}

void GameplayButtonsHandler::HomeButtonPressed() {
  ButtonSound();
  time().setTimeScale(1.0f);
  LoadingManager::Instance->LoadScene(GameConstants::MainMenu);
}

void GameplayButtonsHandler::RestartButtonPressed() {
  ButtonSound();
  time().setTimeScale(1.0f);
  LoadingManager::Instance->LoadScene(GameConstants::Gameplay);
}

void GameplayButtonsHandler::NextButtonPressed() {
  ButtonSound();
  time().setTimeScale(1.0f);
  // Stored before the load because GameplayController::Start reads it to pick the level; an index
  // past the end is brought back to the last level there.
  prefs().SetInt(GameConstants::SelectedLevel, prefs().GetInt(GameConstants::SelectedLevel, 0) + 1);
  LoadingManager::Instance->LoadScene(GameConstants::Gameplay);
}

void GameplayButtonsHandler::LevelObjectiveOKButtonPressed() {
  ButtonSound();
  time().setTimeScale(1.0f);
  // Restarts the countdown that InitObjective paused.
  Timer::Instance->ResumeTimer();
  levelObjectiveScreen->SetActive(false);
}

void GameplayButtonsHandler::ShowObjective() {
  levelObjectiveScreen->SetActive(true);
}

void GameplayButtonsHandler::GameCompleted() {
  int s = prefs().GetInt(GameConstants::SelectedLevel, 0);
  int u = prefs().GetInt(GameConstants::UnlockedLevels, 0);
  // Only finishing the newest unlocked level moves progress: with u = 3, level index s = 2 gives 3
  // == 3 and stores 4, while replaying s = 0 compares 3 with 1 and changes nothing.
  if (u == s + 1) prefs().SetInt(GameConstants::UnlockedLevels, u + 1);
  CoinBalance::Add(prefs(), kLevelReward);
  // The counter beside the panel's "+500 coins" shows the balance with them.
  if (GameplayController::Instance) GameplayController::Instance->UpdateUI();
  gameCompleteScreen->SetActive(true);
  Timer::Instance->PauseTimer();
  AdsHandler::Instance->ShowGameCompleteAd();
}

void GameplayButtonsHandler::GameFailed() {
  gameFailScreen->SetActive(true);
  Timer::Instance->PauseTimer();
  AdsHandler::Instance->ShowGameFailAd();
}

void GameplayButtonsHandler::TimesUp() {
  timeUpScreen->SetActive(true);
  // Timer::TimeOver calls this from inside a tick and leaves isRunning to this pause, which clears
  // it.
  Timer::Instance->PauseTimer();
  AdsHandler::Instance->ShowGameFailAd();
}

}  // namespace kb::game
