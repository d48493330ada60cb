/*
 * Answers the exit dialog: both buttons set the time scale back to 1, then one closes the panel
 * and the other quits the engine.
 */
#include "game/menus/ExitButtonMainMenuHandler.h"

namespace kb::game {

void ExitButtonMainMenuHandler::Start() {
  log::Info("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
  time().setTimeScale(1);
  gameObject().SetActive(false);
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
  time().setTimeScale(1);
  log::Info("Quting Application");
  engine().Quit();
}

}  // namespace kb::game
