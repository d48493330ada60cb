/*
 * Attaches a FocusNavigator to an existing object and gives it its ring sprite and the panels that
 * gate it.
 */
#include "content/ui/keyboard_focus.h"

#include "content/sprites/sprite_bank.h"

namespace kb::content {

FocusNavigator& AddKeyboardFocus(GameObject& holder, Assets& assets,
                                 const std::vector<GameObject*>& onlyWhile) {
  auto& focus = holder.AddComponent<FocusNavigator>();
  focus.ringSprite = assets.sprites().Get(SpriteBank::kFrame);
  // Null panels are skipped, so callers may pass optional ones.
  for (GameObject* panel : onlyWhile)
    if (panel) focus.onlyWhile.push_back(Ref<GameObject>(panel));
  return focus;
}

}  // namespace kb::content
