#pragma once
// The phone's back key in the main menu: it opens the exit dialog, and closes it again.

#include "platform/scene/scene.h"

namespace kb::game {

class MainMenuBackHandler : public Behaviour {
  KB_BEHAVIOUR(MainMenuBackHandler)
  KB_INVOCABLE(MainMenuBackHandler, GameExitButtonPressed)

 public:
  /// The exit dialog panel (the object that carries ExitButtonMainMenuHandler).
  Ref<GameObject> ExitDialogue;

  void Update() override;
  /// Opens the exit dialog with a click.
  void GameExitButtonPressed();
};

}  // namespace kb::game
