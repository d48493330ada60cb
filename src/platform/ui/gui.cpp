/*
 * Passes immediate-mode boxes to the UI system running the OnGUI pass; without one, logs once and
 * drops them.
 */
#include "platform/ui/gui.h"

#include "platform/runtime/log.h"
#include "platform/ui/ui_system.h"

namespace kb {

UiSystem* Gui::current_ = nullptr;

void Gui::Box(const UiRect& pixels, const std::string& text) {
  if (!current_) {
    log::ErrorOnce("Gui::Box outside OnGUI", "Gui::Box was called outside OnGUI; it draws nothing");
    return;
  }
  current_->AddGuiBox(pixels, text);
}

}  // namespace kb
