#include "game/menus/SelectionScreenBackHandler.h"

#include "game/core/GameConstants.h"
#include "game/menus/LoadingManager.h"
#include "platform/input/input_state.h"
#include "platform/packages/ads/ad_service.h"

namespace kb::game {

void SelectionScreenBackHandler::Update() {
  // The back key is the engine's Escape. Runs without input (unit tests) have none.
  if (!services().input || !input().GetKeyDown("Escape")) return;
  if (AdService::BackKeyTaken(engine())) return;  // an advert has the screen
  LoadingManager::Instance->LoadScene(GameConstants::MainMenu);
}

}  // namespace kb::game
