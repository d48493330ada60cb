#pragma once
// The buttons of the main menu's exit dialog; it sits on the dialog panel itself.

#include "platform/scene/scene.h"

namespace kb::game {

class ExitButtonMainMenuHandler : public Behaviour {
  KB_BEHAVIOUR(ExitButtonMainMenuHandler)
  KB_INVOCABLE(ExitButtonMainMenuHandler, ExitGameplayNoPressed, ExitGameplayYesPressed)

 public:
  /// Logs "Exit Dialogue" (the first time the dialog opens, as it starts closed).
  void Start() override;
  /// Closes the dialog.
  void ExitGameplayNoPressed();
  /// Quits the game.
  void ExitGameplayYesPressed();
};

}  // namespace kb::game
