/*
 * Keeps one prefs flag per item, 1 meaning owned, and switches two groups of objects to match it.
 * Start and OnEnable both mark item 0 as owned, then refresh through Unlock.
 */
#include "game/garage/LockController.h"

#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

std::string LockController::Key() const {
  // Vehicle 2 with prefix "x" and id 3 gives "2x3"; changing this format would lose track of flags
  // already stored.
  return std::to_string(vehicleNumer) + prefix + std::to_string(id);
}

void LockController::FreeFirstItem() {
  prefs().SetInt(std::to_string(vehicleNumer) + prefix + "0", 1);
  // Refreshes this object's own item, whichever id it has.
  Unlock();
}

void LockController::Start() {
  FreeFirstItem();
}

void LockController::OnEnable() {
  FreeFirstItem();
}

void LockController::ShowUnlocked() {
  islocked = false;
  for (auto& o : VehicleLockedObjects) o->SetActive(false);
  for (auto& o : VehicleUnlockedObjects) o->SetActive(true);
}

void LockController::Unlock() {
  if (prefs().GetInt(Key(), 0) == 1) {
    ShowUnlocked();
    return;
  }
  islocked = true;
  ItemPriceText->text = std::to_string(price);
  for (auto& o : VehicleUnlockedObjects) o->SetActive(false);
  for (auto& o : VehicleLockedObjects) o->SetActive(true);
}

void LockController::Purchase() {
  const int balance = prefs().GetInt(GameConstants::TotalCoins, 0);
  totalCoins = balance - price;
  prefs().SetInt(GameConstants::TotalCoins, totalCoins);
  prefs().SetInt(Key(), 1);
  ShowUnlocked();
}

}  // namespace kb::game
