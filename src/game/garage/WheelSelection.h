#pragma once
// The rim screen: a row of rim designs for the chosen vehicle. A press shows the rim on the
// car at once; a free or bought rim becomes the vehicle's stored choice, a locked one is
// bought when the balance covers its price, and otherwise the not-enough-coins message
// shows. Each rim button carries a LockController with the rim's price and unlock flag.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class WheelSelection : public Behaviour {
  KB_BEHAVIOUR(WheelSelection)
  KB_INVOCABLE(WheelSelection, SelectedVehicle, _SelectedWheel)

 public:
  /// The wheel material of each vehicle, by vehicle number.
  std::vector<std::shared_ptr<Material>> wheelMat;
  /// The rim designs, by rim index.
  std::vector<std::shared_ptr<Texture>> Wheels;
  /// One button per rim, same index as Wheels; each carries a LockController.
  std::vector<Ref<Button>> buttons;
  /// The garage's play button.
  Ref<GameObject> PlayBtn;
  /// The not-enough-coins message (this screen never hides it).
  Ref<GameObject> NoCoins;
  /// The rim shown now.
  int SelectedWheel = 0;
  /// The balance on the rim screen.
  Ref<Text> coins;

  void OnEnable() override;

  /// Points every rim lock at the chosen vehicle and shows its stored rim.
  void SelectedVehicle();
  /// Shows the stored choice: applies it, marks its button, shows its lock's state.
  void _SelectedWheel();
  void WheelSelectionButtonPressed(int i);

  /// The stored key of a vehicle's rim choice ("0SelectedWheel" for vehicle 0).
  static std::string WheelKey(int vehicle) { return std::to_string(vehicle) + "SelectedWheel"; }
  /// Puts rim design `rim` on a wheel material (main texture and emission map alike).
  static void ApplyRim(Material& material, const std::shared_ptr<Texture>& rim);

 private:
  void Apply(int rim);
  void Mark(int rim);
  int Vehicle() const;
};

}  // namespace kb::game
