#pragma once
// The splash screen: shows for two seconds, then hands over to the main menu.

#include "platform/scene/scene.h"

namespace kb::game {

class SplashController : public Behaviour {
  KB_BEHAVIOUR(SplashController)
  KB_INVOCABLE(SplashController, LoadMainMenu)

 public:
  void Start() override;
  void LoadMainMenu();
};

}  // namespace kb::game
