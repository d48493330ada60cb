/*
 * Holds an on/off state whose changes all pass through Apply, which checks the group's rule before
 * the state changes and tells the group and the listeners after it.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/engine.h"
#include "platform/ui/toggle_group.h"

namespace kb {

void Toggle::setIsOn(bool on) {
  Apply(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Apply(on, false);
}

void Toggle::Apply(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  // Only notifying calls on an active toggle are held back; the others may leave the group with
  // none on.
  if (!on && notify && g && !g->allowSwitchOff && isActiveAndEnabled()) {
    // The group needs one toggle on; this one stays on unless another takes over.
    bool another = false;
    for (Toggle* t : g->toggles()) another |= (t != this && t->isOn());
    if (!another) return;
  }
  // Stored before NotifyOn, so that the toggles it turns off find this one on and are let go.
  isOn_ = on;
  UpdateGraphic();
  if (on && g) g->NotifyOn(*this);
  if (notify)
    onValueChanged.InvokeEach(
        [this, on](const auto& fn) { engine().Guard(this, "onValueChanged", [&] { fn(on); }); });
}

void Toggle::setGroup(ToggleGroup* g) {
  if (group_) group_->Remove(*this);
  group_ = Ref<ToggleGroup>(g);
  if (g) {
    g->Add(*this);
    if (isOn_) g->NotifyOn(*this);
  }
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!acceptsPointer()) return;
  setIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
  if (graphic) graphic->setEnabled(isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  UpdateGraphic();
}

void Toggle::OnDestroy() {
  if (group_) group_->Remove(*this);
}

}  // namespace kb
