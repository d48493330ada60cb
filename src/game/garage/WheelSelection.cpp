/*
 * Shows rims on the current vehicle's wheel material and stores the player's choice. Opening the
 * screen points the button locks at the vehicle, then loads and shows the saved rim. A press
 * previews a rim first and then selects, buys or refuses it through the button's LockController.
 * One index picks the texture, the button and its lock, so Wheels and buttons must stay in the
 * same order.
 */
#include "game/garage/WheelSelection.h"

#include "game/core/GameConstants.h"
#include "game/garage/LockController.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void WheelSelection::OnEnable() {
  SelectedVehicle();
}

int WheelSelection::Vehicle() const {
  return prefs().GetInt(GameConstants::SelectedVehicle, 0);
}

void WheelSelection::ApplyRim(Material& material, const std::shared_ptr<Texture>& rim) {
  material.setMainTexture(rim);
  material.SetTexture("_EmissionMap", rim);
}

void WheelSelection::Apply(int rim) {
  // at() throws for a vehicle or rim index outside its list instead of reading past the end.
  ApplyRim(*wheelMat.at(Vehicle()), Wheels.at(rim));
}

void WheelSelection::Mark(int rim) {
  // Every centre is filled first and the chosen one cleared afterwards, so no earlier mark is left
  // behind.
  for (auto& b : buttons)
    if (Ref<Image> image = b->gameObject().Require<Image>()) image->fillCenter = true;
  if (Ref<Image> image = buttons.at(rim)->gameObject().Require<Image>()) image->fillCenter = false;
}

void WheelSelection::SelectedVehicle() {
  const int vehicle = Vehicle();
  // This has to come before _SelectedWheel, because the lock's flag key contains the vehicle
  // number.
  for (auto& b : buttons)
    if (Ref<LockController> lock = b->gameObject().Require<LockController>())
      lock->vehicleNumer = vehicle;
  SelectedWheel = prefs().GetInt(WheelKey(vehicle), 0);
  _SelectedWheel();
}

void WheelSelection::_SelectedWheel() {
  Apply(SelectedWheel);
  Mark(SelectedWheel);
  if (Ref<LockController> lock = buttons.at(SelectedWheel)->gameObject().Require<LockController>())
    lock->Unlock();
}

void WheelSelection::WheelSelectionButtonPressed(int i) {
  if (SoundAndMusicController::Instance)
    SoundAndMusicController::Instance->PlayButtonPressedSound();
  // Applied before the lock is looked at, so a locked rim can be previewed. SelectedWheel and the
  // stored choice keep the old rim if it is not bought.
  Apply(i);
  Mark(i);
  Ref<LockController> lock = buttons.at(i)->gameObject().Require<LockController>();
  if (!lock) return;
  if (lock->islocked) {
    PlayBtn->SetActive(false);
    // A balance equal to the price is enough: 200 coins buy a rim that costs 200.
    if (prefs().GetInt(GameConstants::TotalCoins, 0) >= lock->price) {
      lock->Purchase();
      // Read again because Purchase has just lowered the stored balance.
      coins->text = std::to_string(prefs().GetInt(GameConstants::TotalCoins, 0));
      SelectedWheel = i;
      prefs().SetInt(WheelKey(Vehicle()), i);
    } else {
      NoCoins->SetActive(true);
    }
    return;
  }
  SelectedWheel = i;
  prefs().SetInt(WheelKey(Vehicle()), i);
  PlayBtn->SetActive(true);
}

}  // namespace kb::game
