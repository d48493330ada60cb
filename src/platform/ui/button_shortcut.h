#pragma once
// Keys that press a button while it is on screen and not covered, whatever has the focus:
// the driving scene's job offer is accepted with Enter or the gamepad's Y while the arrows
// and the other buttons keep driving the car.

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

namespace kb {

class ButtonShortcut : public Behaviour {
  KB_BEHAVIOUR(ButtonShortcut)

 public:
  /// Key names (input_names.h); any of them going down presses the button.
  std::vector<std::string> keys;

  void Update() override;
};

}  // namespace kb
