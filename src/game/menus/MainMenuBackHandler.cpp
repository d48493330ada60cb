#include "game/menus/MainMenuBackHandler.h"

#include "game/menus/SoundAndMusicController.h"
#include "platform/input/input_state.h"
#include "platform/packages/ads/ad_service.h"

namespace kb::game {

void MainMenuBackHandler::Update() {
  // The back key is the engine's Escape. Runs without input (unit tests) have none.
  if (!services().input || !input().GetKeyDown("Escape")) return;
  if (AdService::BackKeyTaken(engine())) return;  // an advert has the screen
  if (!ExitDialogue->activeSelf()) {
    GameExitButtonPressed();
  } else {
    time().setTimeScale(1);
    ExitDialogue->SetActive(false);
  }
}

void MainMenuBackHandler::GameExitButtonPressed() {
  SoundAndMusicController::Instance->PlayButtonPressedSound();
  ExitDialogue->SetActive(true);
}

}  // namespace kb::game
