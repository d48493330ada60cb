#pragma once
// The lock on one purchasable item of a vehicle (a wheel rim, say). The stored unlock flag
// is the truth; the visuals follow it whenever Unlock or Purchase runs. Item 0 of the
// current vehicle is always free.

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {

class LockController : public Behaviour {
  KB_BEHAVIOUR(LockController)
  KB_INVOCABLE(LockController, Unlock, Purchase)

 public:
  /// Price in coins.
  int price = 0;
  /// True while the item is locked.
  bool islocked = false;
  /// The balance left after the last purchase.
  int totalCoins = 0;
  /// The lock's prefix in its unlock flag key (vehicle number + prefix + id).
  std::string prefix;
  /// Item id; 0 is the free item of each vehicle.
  int id = 0;
  /// Vehicle number; the rim screen sets it from the chosen vehicle when it opens.
  int vehicleNumer = 0;
  /// Shows the price while locked.
  Ref<Text> ItemPriceText;
  std::vector<Ref<GameObject>> VehicleUnlockedObjects;
  std::vector<Ref<GameObject>> VehicleLockedObjects;

  /// Frees item 0 of the current vehicle, then shows this item's state.
  void Start() override;
  void OnEnable() override;

  /// Shows the locked or unlocked state from the stored flag.
  void Unlock();
  /// Takes the price from the balance (no check here: the caller checks) and unlocks.
  void Purchase();

  /// The stored unlock flag's key of this lock.
  std::string Key() const;

 private:
  void FreeFirstItem();
  void ShowUnlocked();
};

}  // namespace kb::game
