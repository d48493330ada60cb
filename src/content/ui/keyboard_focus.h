#pragma once
// The keyboard and gamepad focus of a scene's UI, with the ring drawn in the menus' frame.

#include <vector>

#include "content/assets.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::content {

/// Adds the focus to an object of the scene (the event system's, say). With `onlyWhile` the
/// keys go to the UI only while one of those panels is up (the driving scene's panels).
FocusNavigator& AddKeyboardFocus(GameObject& holder, Assets& assets,
                                 const std::vector<GameObject*>& onlyWhile = {});

}  // namespace kb::content
