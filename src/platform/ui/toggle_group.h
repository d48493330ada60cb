#pragma once
// Makes its toggles exclusive: turning one on turns the others off.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace kb {

class Toggle;

class ToggleGroup : public Component {
 public:
  const char* typeName() const override { return "ToggleGroup"; }

  /// Whether a press may turn the last toggle that is on off.
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  /// Turns every toggle of the group off (their change events fire).
  void SetAllTogglesOff();
  std::vector<Toggle*> toggles() const;

 private:
  friend class Toggle;
  void Add(Toggle& t);
  void Remove(Toggle& t);
  /// `t` was turned on: the others go off.
  void NotifyOn(Toggle& t);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kb
