#include "platform/ui/button_shortcut.h"

#include <algorithm>

#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kb {

void ButtonShortcut::Update() {
  if (!services().input || !services().ui) return;
  InputState& in = input();
  if (std::none_of(keys.begin(), keys.end(),
                   [&](const std::string& k) { return in.GetKeyDown(k); }))
    return;
  Button* button = gameObject().GetComponent<Button>();
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!button || !rt || !button->acceptsPointer()) return;
  // Only a button the player can see and could press: not one under a panel or an advert.
  services().ui->RefreshLayout();
  if (services().ui->HandlerAt(rt->screenCenter()) != button) return;
  button->Press();
}

}  // namespace kb
