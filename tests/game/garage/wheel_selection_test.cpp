// The rim screen: the stored rim of the chosen vehicle shows when it opens, free rims are
// chosen, locked ones bought only when the balance covers them.
#include <gtest/gtest.h>

#include "game/garage/LockController.h"
#include "game/garage/WheelSelection.h"
#include "garage_fixture.h"

namespace kb::game {
namespace {

using test::GarageWorld;

// Four rims: 0 free, 1 price 200, 2 bought already, 3 price 1000.
struct RimScreen {
  explicit RimScreen(GarageWorld& g) : g(g) {
    // The screen stays inactive until Open, so WheelSelection first runs with its rims, buttons
    // and texts in place.
    screen = &g.Plain("RimScreen", false);
    play = &g.Plain("Play");
    noCoins = &g.Plain("NoCoins", false);
    coins = &g.Plain("Coins").AddComponent<Text>();
    wheels = &screen->AddComponent<WheelSelection>();
    wheel = std::make_shared<Material>("Standard", "PlayerCarWheel");
    // The materials are indexed by vehicle: the first belongs to vehicle 0, the second to vehicle
    // 1.
    wheels->wheelMat = {wheel, std::make_shared<Material>("Standard", "OtherCarWheel")};
    const int prices[] = {0, 200, 300, 1000};
    for (int i = 0; i < 4; ++i) {
      // Each rim gets a texture object of its own, so comparing pointers is enough to tell which
      // rim shows.
      wheels->Wheels.push_back(std::make_shared<Texture2D>(2, 2));
      auto& b = g.engine().CreateObject("Rim" + std::to_string(i), &screen->transform());
      b.AddComponent<Image>();
      auto& button = b.AddComponent<Button>();
      auto& lock = b.AddComponent<LockController>();
      // The vehicle number is not set here; the screen fills it in from the selected vehicle when
      // it opens.
      lock.prefix = "Rim";
      lock.id = i;
      lock.price = prices[i];
      lock.ItemPriceText = Ref<Text>(b.AddComponent<Text>());
      wheels->buttons.push_back(Ref<Button>(button));
    }
    wheels->PlayBtn = Ref<GameObject>(*play);
    wheels->NoCoins = Ref<GameObject>(*noCoins);
    wheels->coins = Ref<Text>(*coins);
  }
  void Open() {
    screen->SetActive(true);
    g.Step();
  }
  void Close() {
    screen->SetActive(false);
    g.Step();
  }
  // A rim is made of two textures, base and emission, and both must be switched; otherwise the old
  // rim would still glow through.
  bool Shows(int rim) const {
    return wheel->mainTexture() == wheels->Wheels[rim] &&
           wheel->GetTexture("_EmissionMap") == wheels->Wheels[rim];
  }
  // The marked button is the one whose image has no filled centre. No mark, or more than one,
  // gives -2, which equals no rim index and so fails the comparison.
  int Marked() const {
    int hollow = -1, count = 0;
    for (int i = 0; i < 4; ++i)
      if (!wheels->buttons[i]->gameObject().GetComponent<Image>()->fillCenter) hollow = i, ++count;
    return count == 1 ? hollow : -2;
  }
  GarageWorld& g;
  GameObject *screen, *play, *noCoins;
  Text* coins;
  WheelSelection* wheels;
  std::shared_ptr<Material> wheel;
};

TEST(WheelSelection, AFreshInstallShowsRimZeroMarkedAndFree) {
  GarageWorld g;
  RimScreen s(g);
  s.Open();
  EXPECT_TRUE(s.Shows(0));
  EXPECT_EQ(s.Marked(), 0);
  EXPECT_EQ(s.wheels->SelectedWheel, 0);
  EXPECT_FALSE(s.wheels->buttons[0]->gameObject().GetComponent<LockController>()->islocked);
}

TEST(WheelSelection, PressingARim) {
  struct Case {
    const char* what;
    int rim, balance;
    int stored;  // "0SelectedWheel" afterwards
    int coins;   // balance afterwards
    // The play button starts visible and stays so only for a rim bought earlier; right after a
    // purchase it is hidden, as it is when the coins fall short.
    bool play, noCoins;
  } cases[] = {
      {"a bought rim is chosen", 2, 50, 2, 50, true, false},
      {"a locked rim the balance covers is bought", 3, 1500, 3, 500, false, false},
      {"exactly the price is enough", 3, 1000, 3, 0, false, false},
      {"one coin short", 3, 999, 0, 999, false, true},
  };
  for (const Case& c : cases) {
    GarageWorld g;
    // Rim 2's flag must be stored before the screen opens, because its lock reads it when it
    // starts.
    g.prefs().SetInt("0Rim2", 1);
    g.prefs().SetInt("TotalCoins", c.balance);
    RimScreen s(g);
    s.Open();
    s.wheels->WheelSelectionButtonPressed(c.rim);
    // The rim is shown before the question of payment is settled, so one the player cannot afford
    // still appears as a preview.
    EXPECT_TRUE(s.Shows(c.rim)) << c.what << ": the pressed rim shows, bought or not";
    EXPECT_EQ(s.Marked(), c.rim) << c.what;
    // An expected 0 means that nothing was written: the key is still missing and reads as the
    // default -1. With 999 coins against a price of 1000 the press leaves both choice and balance
    // alone.
    EXPECT_EQ(g.prefs().GetInt("0SelectedWheel", -1), c.stored == 0 ? -1 : c.stored) << c.what;
    EXPECT_EQ(s.wheels->SelectedWheel, c.stored) << c.what;
    EXPECT_EQ(g.prefs().GetInt("TotalCoins"), c.coins) << c.what;
    EXPECT_EQ(s.play->activeSelf(), c.play) << c.what;
    EXPECT_EQ(s.noCoins->activeSelf(), c.noCoins) << c.what;
    // The coin text and the flag are checked just for the purchases: 1500 - 1000 leaves "500", and
    // exactly 1000 leaves "0".
    if (c.rim == 3 && !c.noCoins) {
      EXPECT_EQ(s.coins->text, std::to_string(c.coins)) << c.what;
      EXPECT_EQ(g.prefs().GetInt("0Rim3"), 1) << c.what;
    }
    // Reopening shows the stored choice again, undoing a preview.
    s.Close();
    // Opening applies the stored rim again, so after the failed purchase rim 0 replaces the
    // previewed rim 3 on the material and in the marking.
    s.Open();
    EXPECT_TRUE(s.Shows(c.stored)) << c.what;
    EXPECT_EQ(s.Marked(), c.stored) << c.what;
  }
}

// Choice and locks are both stored under the vehicle's number. Vehicle 0 has chosen rim 2, which
// must neither show for vehicle 1 nor be overwritten by its choice.
TEST(WheelSelection, EachVehicleKeepsItsOwnRim) {
  GarageWorld g;
  g.prefs().SetInt("0SelectedWheel", 2);
  // Bought for vehicle 1 alone, so the press below chooses rim 1 without paying its 200 coins.
  g.prefs().SetInt("1Rim1", 1);
  g.prefs().SetInt("SelectedVehicle", 1);
  RimScreen s(g);
  s.Open();
  EXPECT_EQ(s.wheels->SelectedWheel, 0) << "vehicle 1 has chosen nothing yet";
  // Opening the screen has passed the selected vehicle on to the locks, so they read "1Rim..."
  // keys instead of vehicle 0's.
  EXPECT_EQ(s.wheels->buttons[1]->gameObject().GetComponent<LockController>()->vehicleNumer, 1);
  s.wheels->WheelSelectionButtonPressed(1);
  EXPECT_EQ(g.prefs().GetInt("1SelectedWheel"), 1);
  EXPECT_EQ(g.prefs().GetInt("0SelectedWheel"), 2);
  EXPECT_EQ(s.wheels->wheelMat[1]->mainTexture(), s.wheels->Wheels[1]) << "vehicle 1's material";
  // The texture is still null, so neither opening the screen nor choosing a rim wrote to the other
  // vehicle's material.
  EXPECT_EQ(s.wheel->mainTexture(), nullptr) << "vehicle 0's material untouched";
}

}  // namespace
}  // namespace kb::game
