#include "content/gameplay/panel_keys.h"

#include "content/ui/keyboard_focus.h"

namespace kb::content {

void AddPanelKeys(Engine& e, Assets& assets, const GameplayHud& h) {
  AddKeyboardFocus(e.CreateObject("PanelKeys"), assets,
                   {h.objectivePanel, h.pausePanel, h.completePanel, h.failedPanel, h.timeUpPanel,
                    h.exitDialog});
  if (h.jobAccept) {
    auto& accept = h.jobAccept->gameObject().AddComponent<ButtonShortcut>();
    accept.keys = {"Return", "JoystickButton3"};
  }
}

}  // namespace kb::content
