#include "content/gameplay/panel_keys.h"

#include "content/ui/keyboard_focus.h"

namespace kb::content {

void AddPanelKeys(Engine& e, Assets& assets, const GameplayHud& h) {
  auto& focus = AddKeyboardFocus(e.CreateObject("PanelKeys"), assets,
                                 {h.objectivePanel, h.pausePanel, h.completePanel, h.failedPanel,
                                  h.timeUpPanel, h.exitDialog});
  // Where the focus starts on each panel: the way on, and "no" on the exit dialog, so that
  // a quick Enter never leaves the drive.
  for (Button* b : {h.exitNo, h.objectiveOk, h.resume, h.next, h.failedRestart, h.timeUpRestart})
    if (b) focus.preferred.push_back(Ref<Selectable>(b));
  if (h.jobAccept) {
    auto& accept = h.jobAccept->gameObject().AddComponent<ButtonShortcut>();
    accept.keys = {"Return", "JoystickButton3"};
  }
}

}  // namespace kb::content
