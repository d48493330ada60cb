/*
 * Cycles the steering scheme and passes it on through the static SteeringSettings flags. Each
 * scheme setter writes both flags, so at most one is on; with neither, the buttons steer.
 */
#include "game/vehicle/CarControls.h"

#include "platform/packages/vehicle/steering_settings.h"

namespace kb::game {

void CarControls::Awake() {
  Instance = Ref<CarControls>(*this);
}

void CarControls::Start() {
  setSimpleButtonsControls();
  ShowLabel();
}

const char* CarControls::SchemeName(int control) {
  static const char* const kNames[] = {"BUTTONS", "WHEEL", "TILT", "AUTO RACE"};
  return control >= 0 && control < 4 ? kNames[control] : "";
}

void CarControls::ShowLabel() {
  if (controlLabel) controlLabel->text = SchemeName(currentControl);
}

void CarControls::setSimpleButtonsControls() {
  SteeringSettings::wheelSteering = false;
  SteeringSettings::tiltSteering = false;
  controlImage->sprite = steering;
}

void CarControls::setSteeringControls() {
  SteeringSettings::wheelSteering = true;
  SteeringSettings::tiltSteering = false;
  controlImage->sprite = mobileTilt;
}

void CarControls::setAccelerometerControls() {
  SteeringSettings::tiltSteering = true;
  SteeringSettings::wheelSteering = false;
  controlImage->sprite = simpleuttons;
}

// Shows one of the two buttons and hides the other. It stays in force until called with false,
// which changeControls does on wrapping to 0.
void CarControls::setAutoRace(bool autoRace) {
  if (raceButton) raceButton->SetActive(!autoRace);
  if (secondBreakButton) secondBreakButton->SetActive(autoRace);
  isAutoRace = autoRace;
}

void CarControls::changeControls() {
  int next = currentControl + 1;
  // Scheme 3 is reachable only with the feature integrated; otherwise the cycle runs 0, 1, 2, 0.
  const int last = autoRaceFeatureIntegrated ? 3 : 2;
  if (next > last) next = 0;
  currentControl = next;
  log::Info("current control : " + std::to_string(currentControl));
  switch (currentControl) {
    case 0:
      setSimpleButtonsControls();
      if (autoRaceFeatureIntegrated) setAutoRace(false);
      break;
    case 1:
      setSteeringControls();
      break;
    case 2:
      setAccelerometerControls();
      break;
    // Leaves the steering flags alone: reached from scheme 2, auto race goes on steering by tilt.
    case 3:
      setAutoRace(true);
      break;
  }
  ShowLabel();
}

}  // namespace kb::game
