#pragma once
// An on/off switch. Its change event fires whenever the state actually changes, by a
// press or by code.

#include "platform/scene/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace kb {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  const char* typeName() const override { return "Toggle"; }

  UiEvent<bool> onValueChanged;
  /// Shown while on (the check mark); optional.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  /// Sets the state; the change event fires when it changes. In a group that does not
  /// allow switching off, the toggle that is on stays on.
  void setIsOn(bool on);
  /// Sets the state without the change event (scene data's initial state).
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* g);

  void OnPointerClick(const PointerEvent& e) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace kb
