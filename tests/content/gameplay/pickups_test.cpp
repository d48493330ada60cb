// Coins, speed traps, fail zones and the event relay, driven by moving a car through them:
// a car root tagged "Player" with its body, and a "VehicleBody" shell as the game's car has.
#include "content/gameplay/pickups.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/gameplay/GameplayController.h"
#include "game/gameplay/gameplay_fixture.h"
#include "game/missions/CollectCoin.h"
#include "game/missions/CollisionAndTriggerHandler.h"
#include "game/missions/LevelfailonCollision.h"
#include "game/missions/SpeedCheck.h"
#include "platform/packages/vehicle/car_controller.h"
#include "support/log_capture.h"

namespace kb::game::test {
namespace {

// Each test builds its own scene, moves bodies through trigger volumes while stepping the engine,
// then reads the outcome from the stored balance, the UI texts and the active flags. The raw
// pointers are filled by the constructor and own nothing; the objects are created through the
// engine.
struct PickupScene : GameplayFixture {
  PickupScene() {
    // The expected totals build on this balance: one coin makes 102, a 500 trap makes 600.
    prefs->SetInt("TotalCoins", 100);
    // The controller is only the coin counter's owner and the car's keeper here; its
    // scene set-up never runs (the object stays inactive).
    auto& controllerObj = engine.CreateObject("Controller");
    // Deactivated before the component is added, so the controller never sits on an active object.
    controllerObj.SetActive(false);
    controller = &controllerObj.AddComponent<GameplayController>();
    // The instance is static, so the scene built last decides which controller the pickups reach.
    GameplayController::Instance = Ref<GameplayController>(*controller);
    controller->coinsText = Ref<Text>(engine.CreateObject("Coins").AddComponent<Text>());

    car = &engine.CreateObject("Car");
    car->setTag("Player");
    body = &car->AddComponent<Rigidbody>();
    // There is no ground here, so gravity would pull the car out of the triggers' height, and drag
    // would eat into the speed the traps measure.
    body->setUseGravity(false);
    body->setDrag(0);
    // Tag and body sit on the root while the tagged collider is a child. The cabin adds a second
    // collider without that tag, so a trap that counted both would pay twice and leave 1100
    // instead of 600.
    auto& shell = engine.CreateObject("Shell", &car->transform());
    shell.setTag("VehicleBody");
    shell.AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4.2f});
    engine.CreateObject("Cabin", &car->transform())
        .AddComponent<BoxCollider>()
        .setSize({1.5f, 0.5f, 2});
    // The package's car with no wheels and no air: it keeps the speed a test gives it.
    auto& driver = car->AddComponent<CarController>();
    driver.playerControlled = false;
    driver.settings.downforce = 0;
    driver.settings.airDrag = 0;
    controller->selectedCar = Ref<GameObject>(*car);

    message = &engine.CreateObject("Message");
    // The text has to be the first child, because messageText() reads child 0.
    engine.CreateObject("Text", &message->transform()).AddComponent<Text>();
    message->SetActive(false);
    Step(2);
  }
  /// Puts `who` 10 m short of `target` and then on it (no speed).
  void Teleport(GameObject& who, const Vector3& target) {
    // The steps at the short position let the body be seen outside before it enters. Ten metres
    // clears a coin or a trap, but the pond reaches 10 m from its centre, so there the car already
    // overlaps at this first stop.
    who.transform().setPosition(target + Vector3{0, 0, -10});
    Step(3);
    who.transform().setPosition(target);
    Step(3);
  }
  /// Sends the car along +z at `kmh` from 20 m short of `target` until it is 10 m past it.
  void DriveAt(float kmh, const Vector3& target) {
    car->transform().setPosition(target + Vector3{0, 0, -20});
    // 72 km/h becomes 20 m/s.
    body->setVelocity({0, 0, kmh / 3.6f});
    Step(2);
    // The step cap ends the loop if the car is held up before passing the target.
    for (int i = 0; i < 600 && car->transform().position().z < target.z + 10; ++i) Step();
    // Stops the car so that it does not coast on during a test's later waits.
    body->setVelocity({0, 0, 0});
  }
  GameObject& Stranger(const std::string& tag = "Untagged") {
    auto& s = engine.CreateObject("Stranger");
    s.setTag(tag);
    // Kinematic, so it stays where it is put and contacts do not push it.
    s.AddComponent<Rigidbody>().setIsKinematic(true);
    s.AddComponent<BoxCollider>().setSize({2, 2, 4});
    return s;
  }
  /// Passes a car-sized stranger tagged `tag` through `target` and takes it away again.
  void StrangerThrough(const std::string& tag, const Vector3& target) {
    GameObject& s = Stranger(tag);
    Teleport(s, target);
    // Moved far off rather than destroyed; the steps after it let the engine see it leave.
    s.transform().setPosition({500, 0, -500});
    Step(2);
  }
  GameObject& TriggerBox(const std::string& name, const Vector3& at, const Vector3& size) {
    auto& g = engine.CreateObject(name);
    g.transform().setPosition(at);
    auto& box = g.AddComponent<BoxCollider>();
    box.setIsTrigger(true);
    box.setSize(size);
    return g;
  }
  std::string messageText() {
    return message->transform().GetChild(0).gameObject().GetComponent<Text>()->text;
  }
  // Reads the stored balance, not the counter text, so the tests can check the two separately.
  int coins() { return prefs->GetInt("TotalCoins"); }

  GameplayController* controller = nullptr;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  GameObject* message = nullptr;
};

TEST(CollectCoin, OnlyTheCarsBodyCollectsAndTheCoinComesBackAfter20Seconds) {
  PickupScene s;
  auto& coin = s.TriggerBox("Coin", {0, 0, 40}, {1.6f, 2, 1.6f});
  coin.AddComponent<CollectCoin>();

  s.StrangerThrough("Player", {0, 0, 40});  // not the car's body
  EXPECT_TRUE(coin.activeSelf());
  EXPECT_EQ(s.coins(), 100);

  s.Teleport(*s.car, {0, 0, 40});
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(s.coins(), 102);
  EXPECT_EQ(s.controller->coinsText->text, "102");

  // Away from the coin, so that it does not reappear inside the car and get collected at once.
  s.car->transform().setPosition({0, 0, 0});
  // The two waits bracket the 20 seconds: 19.5 falls short, and 0.6 more makes 20.1.
  s.Seconds(19.5f);
  EXPECT_FALSE(coin.activeSelf());
  s.Seconds(0.6f);
  EXPECT_TRUE(coin.activeSelf());
  s.Teleport(*s.car, {0, 0, 40});
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(s.coins(), 104);
}

struct TrapCase {
  float minSpeed;
  float kmh;
  // The whole balance after the pass, not the reward; 100 means nothing was paid.
  int coinsAfter;
  const char* text;
};

TEST(SpeedCheck, PaysAtOrAboveTheRequiredSpeedAndOtherwiseTellsBoth) {
  const TrapCase cases[] = {
      {72, 72, 600, "500 Coins  Rewarded"},  // equal speed qualifies (20 m/s)
      {72, 90, 600, "500 Coins  Rewarded"},
      {72, 71.9f, 100, "Required Speed: 72    Your Speed: 71.9"},
      {72.5f, 50, 100, "Required Speed: 72.5    Your Speed: 50.0"},
  };
  for (const TrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh scene for each case, so the balance starts at 100 again and the counter text is
    // empty.
    PickupScene s;
    auto& trapObj = s.TriggerBox("Trap", {0, 0, 40}, {11, 4, 2});
    auto& trap = trapObj.AddComponent<SpeedCheck>();
    trap.minSpeed = c.minSpeed;
    trap.bitCoinsReward = 500;
    trap.coinsRewardUI = Ref<GameObject>(*s.message);
    s.DriveAt(c.kmh, {0, 0, 40});
    EXPECT_EQ(s.coins(), c.coinsAfter);
    // Without a payment nothing writes the counter, so its text stays empty instead of showing
    // 100.
    EXPECT_EQ(s.controller->coinsText->text,
              c.coinsAfter == 100 ? "" : std::to_string(c.coinsAfter));
    // The message shows for both outcomes, and it must outlast the drive. At 50 km/h the shell's
    // front meets the trap at z 36.9 and the drive ends at z 50, about 0.94 s later.
    EXPECT_TRUE(s.message->activeSelf());
    EXPECT_EQ(s.messageText(), c.text);
    s.Seconds(1.6f);
    EXPECT_FALSE(s.message->activeSelf());
  }
}

TEST(SpeedCheck, EveryFastPassPaysAndOnlyTheBodyIsJudged) {
  PickupScene s;
  auto& trapObj = s.TriggerBox("Trap", {0, 0, 40}, {11, 4, 2});
  auto& trap = trapObj.AddComponent<SpeedCheck>();
  trap.minSpeed = 60;
  trap.bitCoinsReward = 200;
  trap.coinsRewardUI = Ref<GameObject>(*s.message);
  s.StrangerThrough("Player", {0, 0, 40});
  // The hidden message is the telling check: a slow stranger would earn nothing even if judged,
  // but it would bring up the too-slow text.
  EXPECT_FALSE(s.message->activeSelf());
  s.DriveAt(80, {0, 0, 40});
  s.DriveAt(80, {0, 0, 40});
  // 100 plus two payments of 200.
  EXPECT_EQ(s.coins(), 500);
}

TEST(Pickups, CoinsAndTrapsStopAtTheTopOfTheBalance) {
  PickupScene s;
  const int top = std::numeric_limits<int>::max();
  // One below the limit, so a coin's 2 would overflow a plain addition. The coin must add just 1,
  // and the trap's 500 after it nothing.
  s.prefs->SetInt("TotalCoins", top - 1);
  auto& coin = s.TriggerBox("Coin", {0, 0, 40}, {1.6f, 2, 1.6f});
  coin.AddComponent<CollectCoin>();
  s.Teleport(*s.car, {0, 0, 40});
  EXPECT_EQ(s.coins(), top);
  // 40 m beyond the coin, so the drive from z 60 to z 90 does not touch it.
  auto& trapObj = s.TriggerBox("Trap", {0, 0, 80}, {11, 4, 2});
  auto& trap = trapObj.AddComponent<SpeedCheck>();
  trap.minSpeed = 10;
  trap.bitCoinsReward = 500;
  trap.coinsRewardUI = Ref<GameObject>(*s.message);
  s.DriveAt(80, {0, 0, 80});
  EXPECT_EQ(s.coins(), top);
}

TEST(SpeedCheck, MessageTexts) {
  EXPECT_EQ(SpeedCheck::RewardText(500), "500 Coins  Rewarded");
  // The required speed prints without needless decimals, the measured one with exactly one: 60 and
  // 59.9 here, 72.5 and 12.3 below.
  EXPECT_EQ(SpeedCheck::TooSlowText(60, 59.9f), "Required Speed: 60    Your Speed: 59.9");
  EXPECT_EQ(SpeedCheck::TooSlowText(60, 0), "Required Speed: 60    Your Speed: 0.0");
  EXPECT_EQ(SpeedCheck::TooSlowText(72.5f, 12.345f), "Required Speed: 72.5    Your Speed: 12.3");
}

TEST(LevelfailonCollision, TheCarFailsTheLevelOthersDoNot) {
  PickupScene s;
  auto& zone = s.TriggerBox("Pond", {0, 0, 40}, {20, 3, 20});
  zone.AddComponent<LevelfailonCollision>();
  // Started so that the zone has a running timer to stop; 600 units are 10 s, far longer than the
  // moves below take.
  s.timer->StartTimer(600);
  // The reverse of the coin test: this stranger carries the shell's tag, which by itself must not
  // fail the level.
  s.StrangerThrough("VehicleBody", {0, 0, 40});
  EXPECT_FALSE(s.buttons->gameFailScreen->activeSelf());
  EXPECT_TRUE(s.timer->isRunning);
  s.Teleport(*s.car, {0, 0, 40});
  EXPECT_TRUE(s.buttons->gameFailScreen->activeSelf());
  EXPECT_FALSE(s.timer->isRunning);
}

// A wall with a trigger in front of it; a cart (its collider on the object that carries
// the tag and the body) rolls through the trigger into the wall, is put back and rolls
// again.
TEST(CollisionAndTriggerHandler, EachArmedEventFiresOnceAndRemovalStopsTheRest) {
  for (bool destroyAfterTrigger : {false, true}) {
    SCOPED_TRACE(destroyAfterTrigger ? "removed after the trigger" : "kept");
    PickupScene s;
    kb::test::LogCapture log;
    auto& cart = s.engine.CreateObject("Cart");
    cart.setTag("PlayerCar");
    auto& cartBody = cart.AddComponent<Rigidbody>();
    cartBody.setUseGravity(false);
    cart.AddComponent<BoxCollider>().setSize({2, 1, 3});
    cart.transform().setPosition({100, 0, 0});
    auto& wall = s.engine.CreateObject("Wall");
    wall.transform().setPosition({100, 0, 40});
    wall.AddComponent<BoxCollider>().setSize({10, 4, 1});
    auto& zone = wall.AddComponent<BoxCollider>();
    zone.setIsTrigger(true);
    // Relative to the wall at z 40, so the trigger spans z 27 to 29, well before the wall's face
    // at 39.5.
    zone.setCenter({0, 0, -12});
    zone.setSize({10, 4, 2});
    auto& relay = wall.AddComponent<CollisionAndTriggerHandler>();
    // Both events are armed, so the relay's own removal is the only setting that differs between
    // the two rounds.
    relay.isTriggerToBeCalled = relay.isCollisionToBeCalled = true;
    relay.isDestroyAfterTrigger = destroyAfterTrigger;
    int triggers = 0, collisions = 0;
    relay.triggerCallBack.AddPersistentListener([&] { ++triggers; });
    relay.collisionCallBack.AddPersistentListener([&] { ++collisions; });

    s.Teleport(*s.car, {100, 0, 28});  // tagged "Player", not the chosen tag
    s.car->transform().setPosition({0, 0, -200});
    s.Step(2);
    EXPECT_EQ(triggers, 0);
    for (int pass = 0; pass < 2; ++pass) {
      cart.transform().setPosition({100, 0, 15});
      // The cart's front starts at z 16.5, reaches the trigger after about 1.3 s and the wall
      // after about 2.9 s. The 3 s run barely covers that, so a lower speed or a longer approach
      // would miss the collision.
      cartBody.setVelocity({0, 0, 8});
      s.Seconds(3);
    }
    EXPECT_EQ(triggers, 1);
    // With removal on, the relay is gone before the cart gets to the wall.
    EXPECT_EQ(collisions, destroyAfterTrigger ? 0 : 1);
    EXPECT_EQ(wall.GetComponent<CollisionAndTriggerHandler>() == nullptr, destroyAfterTrigger);
    EXPECT_NE(wall.GetComponent<BoxCollider>(), nullptr);  // the object and its colliders stay
    std::vector<std::string> expected{"Trigger Called"};
    if (!destroyAfterTrigger) expected.push_back("Collision called");
    std::vector<std::string> relayLines;
    // Keeps just the relay's two lines, since other code may log as well; comparing the lists also
    // checks the order and that nothing repeats.
    for (auto& l : log.lines)
      if (l.text == "Trigger Called" || l.text == "Collision called") relayLines.push_back(l.text);
    EXPECT_EQ(relayLines, expected);
  }
}

// The free map's pickups as the driving scene gets them from the level table.
TEST(PickupsBuilder, PlacesWiredCoinsTrapsAndZones) {
  PickupScene s;
  content::LevelTable table;
  table.free.coins = {{0, 1, 40}, {0, 1, 80}};
  table.free.speedTraps.push_back({content::Pose{{30, 0.03f, 0}, 0}, 65, 300});
  table.free.failZones.push_back({"Park pond", content::Pose{{-60, 0.03f, 0}, 90}, {20, 10}});
  auto& canvas = s.engine.CreateObject("Canvas");
  content::GameplayHud hud;
  hud.canvas = &canvas;
  auto& free = s.engine.CreateObject("Free");
  auto& career = s.engine.CreateObject("Career");
  content::BuildPickupsAndHazards(s.engine, table, hud, free.transform(), career.transform());

  Transform* coins = free.transform().Find("Coins");
  // Asserted rather than expected, here and below, because the following lines dereference the
  // result.
  ASSERT_NE(coins, nullptr);
  ASSERT_EQ(coins->childCount(), 2);
  Transform* trap = free.transform().Find("SpeedTraps/SpeedTrap");
  ASSERT_NE(trap, nullptr);
  auto* check = trap->gameObject().GetComponent<SpeedCheck>();
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->minSpeed, 65);
  EXPECT_EQ(check->bitCoinsReward, 300);
  ASSERT_TRUE(check->coinsRewardUI);
  // The builder must leave the message hidden until a trap shows it, and hang it directly under
  // the HUD's canvas.
  EXPECT_FALSE(check->coinsRewardUI->activeSelf());
  EXPECT_EQ(&check->coinsRewardUI->transform().parent()->gameObject(), &canvas);
  Transform* pond = free.transform().Find("FailZones/Park pond");
  ASSERT_NE(pond, nullptr);
  EXPECT_NE(pond->gameObject().GetComponent<LevelfailonCollision>(), nullptr);

  // Only the first coin is at z 40; the second, at z 80, stays untouched, hence 102.
  s.Teleport(*s.car, {0, 0.2f, 40});
  EXPECT_FALSE(coins->GetChild(0).gameObject().activeSelf());
  EXPECT_EQ(s.coins(), 102);
  s.car->transform().setPosition({-60, 0.2f, 20});
  // Drives in from z 20 and covers 15 m in 1.5 s, which brings the shell's front to about z 2.9.
  // That is inside the zone whether its half-length along z is 10 m or 5 m.
  s.body->setVelocity({0, 0, -10});
  s.Seconds(1.5f);
  s.body->setVelocity({0, 0, 0});
  EXPECT_TRUE(s.buttons->gameFailScreen->activeSelf());
}

}  // namespace
}  // namespace kb::game::test
