/*
 * Remembers each pointer that pressed the button and whether it is still over it. Dragging off
 * stops the hold but keeps the entry, so sliding back holds again; release or disabling removes
 * it.
 */
#include "platform/ui/hold_button.h"

namespace kb {

bool HoldButton::isHeld() const {
  if (!interactable() || !isActiveAndEnabled()) return false;
  for (auto& [id, over] : pointers_)
    if (over) return true;
  return false;
}

void HoldButton::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  pointers_[e.pointerId] = true;
}

void HoldButton::OnDrag(const PointerEvent& e) {
  auto it = pointers_.find(e.pointerId);
  if (it != pointers_.end()) it->second = e.overPressTarget;
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  pointers_.erase(e.pointerId);
}

void HoldButton::OnDisable() {
  Selectable::OnDisable();
  pointers_.clear();
}

}  // namespace kb
