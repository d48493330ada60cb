/*
 * Finds or creates both ends once in Start, then copies the widgets' held state into the
 * OnScreenControls every frame. Update does nothing unless both references are alive.
 */
#include "platform/packages/vehicle/driving_controls_link.h"

#include "platform/packages/vehicle/steering_settings.h"

namespace kb {

void DrivingControlsLink::Start() {
  controls_ = Ref<OnScreenControls>(gameObject().GetComponent<OnScreenControls>());
  if (!controls_) controls_ = Ref<OnScreenControls>(gameObject().AddComponent<OnScreenControls>());
  if (!widgets) widgets = Ref<DrivingControls>(engine().FindObjectOfType<DrivingControls>(true));
  // Handing over the button's object lets its active flag decide whether the accelerator counts as
  // shown, and so whether auto race applies.
  if (widgets && widgets->gasButton)
    controls_->accelerateButton = Ref<GameObject>(widgets->gasButton->gameObject());
}

void DrivingControlsLink::Update() {
  DrivingControls* w = widgets.get();
  OnScreenControls* c = controls_.get();
  if (!w || !c) return;
  // The arrows steer only in the button scheme, the wheel only in the wheel scheme; tilt
  // shows neither.
  const bool wheel = SteeringSettings::wheelSteering && !SteeringSettings::tiltSteering;
  const bool arrows = !SteeringSettings::wheelSteering && !SteeringSettings::tiltSteering;
  // Compared first, so the widgets are switched only on a change of scheme.
  if (w->wheelShown() != wheel || w->arrowsShown() != arrows) w->ShowSteering(arrows, wheel);
  c->setGas(w->gas() > 0);
  c->setBrake(w->brake() > 0);
  c->setHandbrake(w->handbrake());
  c->setLeft(w->leftButton && w->leftButton->isHeld());
  c->setRight(w->rightButton && w->rightButton->isHeld());
  c->setWheelAngle(w->wheelSteer());
}

}  // namespace kb
