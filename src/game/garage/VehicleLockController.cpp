/*
 * Keeps a vehicle's lock display in step with an unlock flag in the preferences. Start writes the
 * free item's flag first and then calls Unlock, which reads this lock's own flag and picks the
 * display. Purchase stores the new balance and the flag, then goes straight to ShowUnlocked.
 */
#include "game/garage/VehicleLockController.h"

#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

std::string VehicleLockController::Key() const {
  // Vehicle 1 with prefix "Car" and id 2 gives "1Car2".
  return std::to_string(vehicleNumer) + prefix + std::to_string(id);
}

void VehicleLockController::Start() {
  // Vehicle 0's item 0, whatever this lock's own vehicle and id are.
  prefs().SetInt("0" + prefix + "0", 1);
  Unlock();
}

void VehicleLockController::ShowUnlocked() {
  // Without an icon the whole unlocked display is skipped, the object lists included.
  if (!LockIcon) return;
  LockIcon->SetActive(false);
  ItemPriceText->gameObject().SetActive(false);
  purchaseButton->SetActive(false);
  for (auto& o : VehicleLockedObjects) o->SetActive(false);
  for (auto& o : VehicleUnlockedObjects) o->SetActive(true);
  // These two lists run last, so an object that is also in a list above ends up as they set it.
  for (auto& o : ObjectsToHide) o->SetActive(false);
  for (auto& o : ObjectsToShow) o->SetActive(true);
}

void VehicleLockController::Unlock() {
  // A flag that was never stored reads as 0 and takes the locked path below.
  if (prefs().GetInt(Key(), 0) == 1) {
    islocked = false;
    ShowUnlocked();
    return;
  }
  ItemPriceText->text = std::to_string(price);
  ItemPriceText->gameObject().SetActive(true);
  LockIcon->SetActive(true);
  purchaseButton->SetActive(true);
  for (auto& o : VehicleUnlockedObjects) o->SetActive(false);
  for (auto& o : VehicleLockedObjects) o->SetActive(true);
  for (auto& o : ObjectsToHide) o->SetActive(false);
  for (auto& o : ObjectsToShow) o->SetActive(true);
}

void VehicleLockController::Purchase() {
  const int balance = prefs().GetInt(GameConstants::TotalCoins, 0);
  // With 500 coins and a price of 200, 300 is stored. The caller must have made sure that the
  // balance covers the price, or the result is negative.
  totalCoins = balance - price;
  prefs().SetInt(GameConstants::TotalCoins, totalCoins);
  prefs().SetInt(Key(), 1);
  islocked = false;
  ShowUnlocked();
}

}  // namespace kb::game
