#pragma once
// One level button of the level selection screen: locking makes it unpressable and shows
// its lock overlay.

#include "platform/scene/scene.h"

namespace kb::game {

class LevelSelectionButton : public Behaviour {
  KB_BEHAVIOUR(LevelSelectionButton)

 public:
  /// The lock overlay shown on a locked level.
  Ref<GameObject> Lock;

  /// Makes the button (and/or toggle) on this object unpressable and shows the lock.
  void LockButton();
  /// Makes it pressable again and hides the lock.
  void UnlockButton();

 private:
  void SetPressable(bool on);
};

}  // namespace kb::game
