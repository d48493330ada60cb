#pragma once
// Opens and closes the exit dialog with the device's back key.

#include "platform/scene/scene.h"

namespace kb::game {

class GamePlaySceneBackHandler : public Behaviour {
  KB_BEHAVIOUR(GamePlaySceneBackHandler)

 public:
  Ref<GameObject> ExitDialogue;

  void Update() override;
};

}  // namespace kb::game
