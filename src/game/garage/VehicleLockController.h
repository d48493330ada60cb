#pragma once
// The lock on a vehicle: a lock icon, a price and a purchase button while locked. The stored
// unlock flag is the truth. Without a lock icon the state is still stored, but nothing on
// screen changes.

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class VehicleLockController : public Behaviour {
  KB_BEHAVIOUR(VehicleLockController)
  KB_INVOCABLE(VehicleLockController, Unlock, Purchase)

 public:
  /// Price in coins.
  int price = 0;
  /// Cleared once the vehicle is found or made unlocked; never set here.
  bool islocked = false;
  /// The balance left after the last purchase.
  int totalCoins = 0;
  /// The lock's prefix in its unlock flag key (vehicle number + prefix + id).
  std::string prefix;
  int id = 0;
  int vehicleNumer = 0;
  Ref<GameObject> LockIcon;
  /// Shows the price while locked.
  Ref<Text> ItemPriceText;
  /// Shown while locked; its click runs Purchase.
  Ref<GameObject> purchaseButton;
  std::vector<Ref<GameObject>> VehicleUnlockedObjects;
  std::vector<Ref<GameObject>> VehicleLockedObjects;
  /// Hidden, and shown, whenever the lock shows its state.
  std::vector<Ref<GameObject>> ObjectsToHide;
  std::vector<Ref<GameObject>> ObjectsToShow;

  /// Frees the first vehicle's first item, then shows this vehicle's state.
  void Start() override;

  void Unlock();
  /// Takes the price from the balance, with no check, and unlocks for good.
  void Purchase();

  /// The stored unlock flag's key of this lock.
  std::string Key() const;

 private:
  void ShowUnlocked();
};

}  // namespace kb::game
