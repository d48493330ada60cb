/*
 * Turns pointer and lifecycle calls into one of four states and tints the target graphic to match.
 * The pointer handlers move two counters, pointers over the widget and pointers pressing it, then
 * call UpdateVisual, which asks state() for the outcome. Counts instead of flags keep it pressed
 * until the last of several fingers lifts.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace kb {

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Hovers are kept, so switching it on again under a resting pointer shows the highlight.
  if (!on) pressCount_ = 0;
  UpdateVisual();
}

Selectable::State Selectable::state() const {
  if (!interactable_) return State::Disabled;
  if (pressCount_ > 0) return State::Pressed;
  if (hoverCount_ > 0) return State::Highlighted;
  return State::Normal;
}

void Selectable::UpdateVisual() {
  if (!targetGraphic)
    if (Graphic* g = gameObject().GetComponent<Graphic>()) targetGraphic = Ref<Graphic>(g);
  if (!targetGraphic) return;
  switch (state()) {
    case State::Normal:
      targetGraphic->setTint(normalColor);
      break;
    case State::Highlighted:
      targetGraphic->setTint(highlightedColor);
      break;
    case State::Pressed:
      targetGraphic->setTint(pressedColor);
      break;
    case State::Disabled:
      targetGraphic->setTint(disabledColor);
      break;
  }
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  ++hoverCount_;
  UpdateVisual();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  // An exit arriving after OnDisable zeroed the count would otherwise leave -1 and cancel the next
  // enter.
  hoverCount_ = std::max(0, hoverCount_ - 1);
  UpdateVisual();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  ++pressCount_;
  UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressCount_ = std::max(0, pressCount_ - 1);
  UpdateVisual();
}

void Selectable::Awake() {
  UpdateVisual();
}

void Selectable::OnEnable() {
  UpdateVisual();
}

void Selectable::OnDisable() {
  hoverCount_ = pressCount_ = 0;
  UpdateVisual();
}

}  // namespace kb
