/*
 * Runs the click listeners, each guarded separately, while the button accepts pointers.
 */
#include "platform/ui/button.h"

#include "platform/scene/engine.h"

namespace kb {

void Button::Press() {
  if (!acceptsPointer()) return;
  onClick.InvokeEach([this](const auto& fn) { engine().Guard(this, "onClick", fn); });
}

}  // namespace kb
