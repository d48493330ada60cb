/*
 * Waits by a delayed call made by method name, then has LoadingManager, which must exist by then,
 * load the menu.
 */
#include "game/menus/SplashController.h"

#include "game/core/GameConstants.h"
#include "game/menus/LoadingManager.h"

namespace kb::game {

void SplashController::Start() {
  Invoke("LoadMainMenu", 2.0f);
}

void SplashController::LoadMainMenu() {
  LoadingManager::Instance->LoadScene(GameConstants::MainMenu);
}

}  // namespace kb::game
