/*
 * Spends an Escape press on one thing at most: an advert on screen, else the first open view in
 * closesFirst, else the exit dialog, which it toggles.
 */
#include "game/gameplay/GamePlaySceneBackHandler.h"

#include "platform/input/input_state.h"
#include "platform/packages/ads/ad_service.h"

namespace kb::game {

void GamePlaySceneBackHandler::Update() {
  if (!input().GetKeyDown("Escape")) return;
  if (AdService::BackKeyTaken(engine())) return;  // an advert has the screen
  for (auto& view : closesFirst)
    if (view && view->activeSelf()) {
      view->SetActive(false);
      return;
    }
  if (ExitDialogue->activeSelf()) {
    time().setTimeScale(1.0f);
    ExitDialogue->SetActive(false);
  } else {
    ExitDialogue->SetActive(true);
  }
}

}  // namespace kb::game
