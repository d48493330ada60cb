/*
 * Both answers set the time scale back to 1; No then hides this object, while Yes loads the main
 * menu through LoadingManager.
 */
#include "game/gameplay/ExitButtonGameplayHandler.h"

#include "game/core/GameConstants.h"
#include "game/menus/LoadingManager.h"

namespace kb::game {

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
  time().setTimeScale(1.0f);
  gameObject().SetActive(false);
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
  time().setTimeScale(1.0f);
  LoadingManager::Instance->LoadScene(GameConstants::MainMenu);
}

}  // namespace kb::game
