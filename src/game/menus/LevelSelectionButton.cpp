/*
 * Changes a level button's pressable state and its lock overlay together, so that the two agree.
 */
#include "game/menus/LevelSelectionButton.h"

#include "platform/ui/ui.h"

namespace kb::game {

void LevelSelectionButton::LockButton() {
  SetPressable(false);
  Lock->SetActive(true);
}

void LevelSelectionButton::UnlockButton() {
  SetPressable(true);
  Lock->SetActive(false);
}

void LevelSelectionButton::SetPressable(bool on) {
  // Either control may be missing; when both are present, both are changed.
  if (auto* b = gameObject().GetComponent<Button>()) b->setInteractable(on);
  if (auto* t = gameObject().GetComponent<Toggle>()) t->setInteractable(on);
}

}  // namespace kb::game
