/*
 * Runs the garage scene: Awake takes down the loading screen, Start fills in the balance and
 * creates the car, and the two buttons leave through LoadingManager. Play branches on the stored
 * mode flag that CareerSelection writes.
 */
#include "game/garage/VehicleSelection.h"

#include "game/core/GameConstants.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void VehicleSelection::Awake() {
  if (LoadingManager::Instance) LoadingManager::Instance->HideLoading();
}

void VehicleSelection::Start() {
  coins->text = std::to_string(prefs().GetInt(GameConstants::TotalCoins, 0));
  // Stored before the car is created, so code that runs on its creation already reads vehicle 0.
  prefs().SetInt(GameConstants::SelectedVehicle, 0);
  Instantiate(mainVehicle);
}

void VehicleSelection::BackButtonPressed() {
  SoundAndMusicController::Instance->PlayButtonPressedSound();
  LoadingManager::Instance->LoadScene(GameConstants::MainMenu);
}

void VehicleSelection::PlayButtonPressed() {
  SoundAndMusicController::Instance->PlayButtonPressedSound();
  // The flag defaults to 0, so a player who has not chosen a mode goes to the level selection.
  if (prefs().GetInt(GameConstants::isFreeMode, 0) != 0)
    LoadingManager::Instance->LoadScene(GameConstants::Gameplay);
  else
    LoadingManager::Instance->LoadScene(GameConstants::LevelSelection);
}

}  // namespace kb::game
