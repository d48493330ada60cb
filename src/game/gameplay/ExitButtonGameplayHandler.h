#pragma once
// The exit dialog of the driving scene: stay, or go back to the main menu.

#include "platform/scene/scene.h"

namespace kb::game {

class ExitButtonGameplayHandler : public Behaviour {
  KB_BEHAVIOUR(ExitButtonGameplayHandler)

 public:
  void ExitGameplayNoPressed();
  void ExitGameplayYesPressed();
};

}  // namespace kb::game
