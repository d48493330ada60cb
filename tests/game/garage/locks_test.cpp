// Item and vehicle locks: the stored flag is the truth, item 0 is always free, and a
// purchase takes the price with no lower bound on the balance.
#include <gtest/gtest.h>

#include "game/garage/LockController.h"
#include "game/garage/VehicleLockController.h"
#include "garage_fixture.h"

namespace kb::game {
namespace {

using test::GarageWorld;

// One lock with an object for each state and a price text. The fields are filled in before the
// closing Step, in which the lock reads its stored flag and switches the objects, so a test must
// store flags and balance before building it.
struct ItemLock {
  ItemLock(GarageWorld& g, int vehicle, int id, int price) {
    auto& root = g.Plain("Lock");
    unlocked = &g.Plain("Unlocked");
    locked = &g.Plain("Locked");
    priceText = &g.Plain("Price").AddComponent<Text>();
    lock = &root.AddComponent<LockController>();
    lock->vehicleNumer = vehicle;
    lock->prefix = "Rim";
    lock->id = id;
    lock->price = price;
    lock->ItemPriceText = Ref<Text>(*priceText);
    lock->VehicleUnlockedObjects = {Ref<GameObject>(*unlocked)};
    lock->VehicleLockedObjects = {Ref<GameObject>(*locked)};
    g.Step();
  }
  // Both objects must agree: if a lock switched just one of them, showsLocked and showsUnlocked
  // would both be false.
  bool showsLocked() const { return locked->activeSelf() && !unlocked->activeSelf(); }
  bool showsUnlocked() const { return !locked->activeSelf() && unlocked->activeSelf(); }
  LockController* lock;
  GameObject *unlocked, *locked;
  Text* priceText;
};

// Item 0 is unlocked whatever its price, here 900, and the flag is also written to the settings.
// The key joins vehicle, prefix and id, so vehicle 7 stores "7Rim0".
TEST(LockController, ItemZeroIsFreeForEveryVehicle) {
  for (int vehicle : {0, 1, 7}) {
    GarageWorld g;
    ItemLock l(g, vehicle, 0, 900);
    EXPECT_FALSE(l.lock->islocked) << "vehicle " << vehicle;
    EXPECT_TRUE(l.showsUnlocked()) << "vehicle " << vehicle;
    EXPECT_EQ(g.prefs().GetInt(std::to_string(vehicle) + "Rim0"), 1);
  }
}

TEST(LockController, LockedItemShowsItsPriceAndAPurchaseUnlocksItForGood) {
  struct Case {
    // What is left is the balance minus the price of 500, even below zero: 100 - 500 = -400 and
    // -50 - 500 = -550. Purchase does not check the balance, so a caller that wants a limit has to
    // compare first.
    int balance, left;
  } cases[] = {{800, 300}, {500, 0}, {100, -400}, {-50, -550}};
  for (const Case& c : cases) {
    GarageWorld g;
    g.prefs().SetInt("TotalCoins", c.balance);
    ItemLock l(g, 0, 2, 500);
    EXPECT_TRUE(l.lock->islocked);
    EXPECT_TRUE(l.showsLocked());
    EXPECT_EQ(l.priceText->text, "500");
    EXPECT_EQ(l.lock->Key(), "0Rim2");

    l.lock->Purchase();
    // The new balance has to arrive both in the lock's own field and in the settings.
    EXPECT_EQ(l.lock->totalCoins, c.left) << "balance " << c.balance;
    EXPECT_EQ(g.prefs().GetInt("TotalCoins"), c.left) << "no lower bound";
    EXPECT_EQ(g.prefs().GetInt("0Rim2"), 1);
    EXPECT_FALSE(l.lock->islocked);
    EXPECT_TRUE(l.showsUnlocked());

    // A second lock with the same key in the same world shares nothing with the first but the
    // settings, so it can only learn of the purchase from there.
    ItemLock again(g, 0, 2, 500);  // the screen opened once more
    EXPECT_FALSE(again.lock->islocked);
    EXPECT_TRUE(again.showsUnlocked());
  }
}

TEST(LockController, OnlyAStoredOneUnlocks) {
  // The flag is compared with exactly 1, so 2 and -1 leave the item locked just as 0 does.
  for (int flag : {0, 2, -1}) {
    GarageWorld g;
    g.prefs().SetInt("3Rim4", flag);
    ItemLock l(g, 3, 4, 10);
    EXPECT_TRUE(l.lock->islocked) << "flag " << flag;
  }
}

TEST(VehicleLockController, SeedsTheFirstVehicleAndShowsItsState) {
  GarageWorld g;
  auto& root = g.Plain("VehicleLock");
  auto& icon = g.Plain("Icon");
  // Price, buy button and Show start inactive and Hide starts active, the reverse of what a locked
  // vehicle displays, so the checks below prove that the lock switched them.
  auto& priceObj = g.Plain("Price", false);
  auto& price = priceObj.AddComponent<Text>();
  auto& buy = g.Plain("Buy", false);
  auto& hide = g.Plain("Hide");
  auto& show = g.Plain("Show", false);
  auto& lock = root.AddComponent<VehicleLockController>();
  lock.prefix = "Car";
  lock.vehicleNumer = 2;
  lock.id = 1;
  lock.price = 3000;
  lock.islocked = true;
  lock.LockIcon = Ref<GameObject>(icon);
  lock.ItemPriceText = Ref<Text>(price);
  lock.purchaseButton = Ref<GameObject>(buy);
  lock.ObjectsToHide = {Ref<GameObject>(hide)};
  lock.ObjectsToShow = {Ref<GameObject>(show)};
  g.Step();
  // This lock's own key is "2Car1", yet starting it also stores the flag that makes the first
  // vehicle free.
  EXPECT_EQ(g.prefs().GetInt("0Car0"), 1) << "vehicle 0's item 0, whatever this lock is";
  EXPECT_TRUE(lock.islocked);
  EXPECT_EQ(price.text, "3000");
  EXPECT_TRUE(priceObj.activeSelf() && buy.activeSelf() && icon.activeSelf());
  EXPECT_FALSE(hide.activeSelf());
  EXPECT_TRUE(show.activeSelf());

  g.prefs().SetInt("TotalCoins", 1000);
  lock.Purchase();
  // The vehicle lock does not check the balance either: 1000 - 3000 = -2000.
  EXPECT_EQ(g.prefs().GetInt("TotalCoins"), -2000);
  EXPECT_EQ(g.prefs().GetInt("2Car1"), 1);
  EXPECT_FALSE(lock.islocked);
  EXPECT_FALSE(priceObj.activeSelf() || buy.activeSelf() || icon.activeSelf());
}

TEST(VehicleLockController, WithoutALockIconAPurchaseIsStoredButNothingChangesOnScreen) {
  GarageWorld g;
  auto& root = g.Plain("VehicleLock");
  auto& locked = g.Plain("Locked");
  auto& lock = root.AddComponent<VehicleLockController>();
  lock.prefix = "Car";
  lock.id = 1;
  lock.price = 250;
  lock.islocked = true;
  lock.VehicleLockedObjects = {Ref<GameObject>(locked)};
  // Unlocked already, so that Start has nothing to show; the purchase still counts.
  g.prefs().SetInt("0Car1", 1);
  g.Step();
  EXPECT_FALSE(lock.islocked);
  // Start has cleared the field from the stored flag, so it is set again by hand to make the
  // change by Purchase visible.
  lock.islocked = true;
  lock.Purchase();
  // The price is taken although the item was already stored as bought: 0 - 250 = -250. Purchase
  // does not look at the flag first.
  EXPECT_EQ(g.prefs().GetInt("TotalCoins"), -250);
  EXPECT_FALSE(lock.islocked);
  EXPECT_TRUE(locked.activeSelf()) << "no visuals without a lock icon";
}

}  // namespace
}  // namespace kb::game
