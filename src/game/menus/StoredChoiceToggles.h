#pragma once
// Shows a stored choice on a panel's toggles each time the panel opens: the day/night and
// career/free choices before Play, the quality level in the settings. It only shows; the
// toggles' own change events store a new choice.

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class StoredChoiceToggles : public Behaviour {
  KB_BEHAVIOUR(StoredChoiceToggles)

 public:
  struct Option {
    /// The stored number this toggle stands for.
    int value = 0;
    Ref<Toggle> toggle;
  };
  /// The stored integer shown.
  std::string key;
  /// What a missing key reads as.
  int defaultValue = 0;
  std::vector<Option> options;
  /// Index into options of the toggle shown for a stored number no option stands for
  /// (night for any mode but 0, career for anything but 1); -1: none is shown on.
  int otherwise = -1;

  void OnEnable() override;
  /// Sets the toggles from the stored value without firing their change events.
  void Show();
};

}  // namespace kb::game
