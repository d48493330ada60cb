/*
 * Keeps a list of toggles and turns the others off when one reports itself on; entries whose
 * toggle is gone are skipped, and dropped by the next Remove.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace kb {

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& t : toggles_)
    if (t && t->isOn()) return true;
  return false;
}

void ToggleGroup::SetAllTogglesOff() {
  bool keep = allowSwitchOff;
  // Lifts the rule in Toggle::Apply that would otherwise refuse to turn off the last one.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->setIsOn(false);
  allowSwitchOff = keep;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (t) out.push_back(t.get());
  return out;
}

void ToggleGroup::Add(Toggle& t) {
  for (auto& r : toggles_)
    if (r == &t) return;
  toggles_.push_back(Ref<Toggle>(&t));
}

void ToggleGroup::Remove(Toggle& t) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r == &t; });
}

void ToggleGroup::NotifyOn(Toggle& on) {
  for (Toggle* t : toggles())
    if (t != &on && t->isOn()) t->setIsOn(false);
}

}  // namespace kb
