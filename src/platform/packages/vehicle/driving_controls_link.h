#pragma once
// Joins the driving screen's widgets to the car: every frame it copies what the player
// holds on the on-screen pedals, arrows and wheel into the OnScreenControls the car reads,
// and shows the wheel widget or the arrows as the package's steering settings ask (the
// arrows for buttons, the wheel for the wheel, neither for tilt).
// Sits on the same object as the OnScreenControls.

#include "platform/packages/vehicle/on_screen_controls.h"
#include "platform/scene/scene.h"
#include "platform/ui/driving_controls.h"

namespace kb {

class DrivingControlsLink : public Behaviour {
  KB_BEHAVIOUR(DrivingControlsLink)

 public:
  /// The widgets; unset, the first in the scene is used.
  Ref<DrivingControls> widgets;

  void Start() override;
  void Update() override;

 private:
  Ref<OnScreenControls> controls_;
};

}  // namespace kb
