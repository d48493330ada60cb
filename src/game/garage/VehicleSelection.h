#pragma once
// The garage: the showroom car, the coin balance, and the ways back to the menu and on to
// play. There is one vehicle, so the garage always stores vehicle 0 as the chosen one.

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class VehicleSelection : public Behaviour {
  KB_BEHAVIOUR(VehicleSelection)
  KB_INVOCABLE(VehicleSelection, BackButtonPressed, PlayButtonPressed)

 public:
  /// The showroom car; a copy is made when the garage opens.
  Template mainVehicle;
  /// Shows the coin balance.
  Ref<Text> coins;

  /// Hides the loading screen.
  void Awake() override;
  /// Shows the balance, stores vehicle 0 as chosen and brings out the car.
  void Start() override;

  void BackButtonPressed();
  /// On to free drive when its flag is set at all, otherwise to the level selection.
  void PlayButtonPressed();
};

}  // namespace kb::game
