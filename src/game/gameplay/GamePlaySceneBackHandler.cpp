#include "game/gameplay/GamePlaySceneBackHandler.h"

#include "platform/input/input_state.h"

namespace kb::game {

void GamePlaySceneBackHandler::Update() {
  if (!input().GetKeyDown("Escape")) return;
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
