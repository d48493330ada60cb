#pragma once
// Opens and closes the exit dialog with the device's back key.

#include <vector>

#include "platform/scene/scene.h"

namespace kb::game {

class GamePlaySceneBackHandler : public Behaviour {
  KB_BEHAVIOUR(GamePlaySceneBackHandler)

 public:
  Ref<GameObject> ExitDialogue;
  /// Full-screen views the back key closes first, before it opens the exit dialog (the
  /// full map); empty elements are skipped.
  std::vector<Ref<GameObject>> closesFirst;

  void Update() override;
};

}  // namespace kb::game
