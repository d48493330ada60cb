#pragma once
// A warning line on the driving screen, shown for a few seconds when the car leaves the road
// towards a fail zone: it names the hazard before the car reaches it.

#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class HazardWarning : public Behaviour {
  KB_BEHAVIOUR(HazardWarning)
  KB_INVOCABLE(HazardWarning, Hide)

 public:
  /// Where the warning is written (a child of this object).
  Ref<Text> text;
  /// Seconds the warning stays up.
  float showSeconds = 3.0f;

  /// Shows `message` (on this object, which may be hidden) and hides it `showSeconds` later.
  void Show(const std::string& message);
  void Hide();
};

}  // namespace kb::game
