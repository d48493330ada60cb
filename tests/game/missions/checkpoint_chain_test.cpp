// A career level and the free map with a chain of three gates, driven by moving the car
// through them: the counter, the reward, the end of the mission, the job starters.
#include <gtest/gtest.h>

#include <limits>

#include "../gameplay/gameplay_fixture.h"
#include "game/gameplay/GameplayController.h"
#include "game/missions/CarArrow.h"
#include "game/missions/CheckPointScript.h"
#include "game/missions/TimeLessCheckpointsLevel.h"
#include "game/missions/TimedCheckpointLevel.h"
#include "platform/ui/button.h"

namespace kb::game::test {
namespace {

// Builds a complete small game around a GameplayController and three linked gates, then moves the
// car through them and checks the counter, the coins, the screens and the arrow. The constructor
// stores the preferences and fills in the controller while its object is inactive, and activating
// that object at the end starts the game and creates the car. Each gate refers to the next one,
// and only the first is active at the beginning. DriveThrough supplies the trigger contacts, and
// Seconds lets the delayed rewards and screens happen. The job starter test adds its own trigger
// zone and takes over the same chain.
struct ChainScene : GameplayFixture {
  explicit ChainScene(int freeMode) {
    // Both preferences must be stored before the controller is activated at the end, as the mode
    // and the balance are taken from them.
    prefs->SetInt("isFreeMode", freeMode);
    prefs->SetInt("TotalCoins", 100);
    auto& hud = engine.CreateObject("Hud");
    auto text = [&](const char* name) {
      return Ref<Text>(engine.CreateObject(name, &hud.transform()).AddComponent<Text>());
    };
    auto obj = [&](const char* name, Transform* parent = nullptr, bool active = true) {
      auto& g = engine.CreateObject(name, parent ? parent : &hud.transform());
      g.SetActive(active);
      return &g;
    };
    blackout = obj("Blackout", nullptr, false);
    reward = obj("Reward", nullptr, false);
    timeSlot = obj("TimeSlot");
    checkpointSlot = obj("CheckpointSlot");

    auto& controllerObj = engine.CreateObject("Controller");
    // Kept inactive while its fields are filled, so it cannot start with half of its references
    // missing.
    controllerObj.SetActive(false);
    auto& c = controllerObj.AddComponent<GameplayController>();
    controller = &c;
    c.skyManager = Ref<SkySystem>(engine.CreateObject("Sky").AddComponent<SkySystem>());
    c.coinsText = text("Coins");
    c.checkpointsText = text("Checkpoints");
    c.LevelObjectiveText = text("Objective");
    c.TimeSlot = Ref<GameObject>(*timeSlot);
    c.checkpointSlot = Ref<GameObject>(*checkpointSlot);
    c.environment = Template(
        "Environment", [](Engine& e) -> GameObject& { return e.CreateObject("Environment"); });
    // A recipe, not an object: the controller makes the car from it during its start, and the
    // tests reach the result through selectedCar.
    c.mainVehicle = Template("Car", [](Engine& e) -> GameObject& {
      auto& car = e.CreateObject("Car");
      car.setTag("Player");
      auto& body = car.AddComponent<Rigidbody>();
      // Kinematic, so the car goes exactly where the tests put it and neither gravity nor contacts
      // move it.
      body.setIsKinematic(true);
      auto& shell = e.CreateObject("Shell", &car.transform());
      // The collider is on a child with a tag of its own, while the rigidbody and the "Player" tag
      // are on the parent.
      shell.setTag("VehicleBody");
      shell.AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4.2f});
      auto& arrow = e.CreateObject("CarArrow", &car.transform());
      arrow.AddComponent<CarArrow>();
      return car;
    });

    // Career: one level with the chain; free: the same chain behind a starter.
    auto& career = engine.CreateObject("Career");
    career.SetActive(false);
    auto& free = engine.CreateObject("Free");
    free.SetActive(false);
    c.careerMode = Ref<GameObject>(career);
    c.freeMode = Ref<GameObject>(free);
    auto& level = engine.CreateObject("Level1", freeMode ? &free.transform() : &career.transform());
    level.SetActive(false);
    auto& start = engine.CreateObject("Start", &level.transform());
    // Fifty metres before the first gate, so the car does not touch a trigger when it is placed
    // there.
    start.transform().setPosition({0, 0, -20});
    for (int i = 0; i < 3; ++i) {
      auto& gate = engine.CreateObject("Gate" + std::to_string(i), &level.transform());
      // The gates stand at z = 30, 60 and 90.
      gate.transform().setPosition({0, 0, 30.0f * (i + 1)});
      auto& trigger = gate.AddComponent<BoxCollider>();
      trigger.setIsTrigger(true);
      trigger.setSize({8, 4, 2});
      // Being a child of the gate, the arrow's target is active only while its gate is.
      engine.CreateObject("Target", &gate.transform()).setTag("CarArrowTarget");
      auto& cp = gate.AddComponent<CheckPointScript>();
      cp.blackOut = Ref<GameObject>(*blackout);
      cp.coinsRewardUI = Ref<GameObject>(*reward);
      cp.time = Ref<GameObject>(*timeSlot);
      cp.timer = Ref<Timer>(*timer);
      gates.push_back(&gate);
      // Links the previous gate to this one and hides this one, which leaves one gate to pass at a
      // time. The last gate has no next, and that is how the chain ends.
      if (i > 0) {
        gates[i - 1]->GetComponent<CheckPointScript>()->nextChk = Ref<GameObject>(gate);
        gate.SetActive(false);
      }
    }
    LevelInfo info;
    info.playerPos = Ref<Transform>(start.transform());
    info.isCheckpointLevel = true;
    info.totalCheckPoints = 3;
    info.levelObjective = "Pass the three gates";
    info.LevelObject = Ref<GameObject>(level);
    c.levelsInfo.push_back(info);
    levelObject = &level;

    controllerObj.SetActive(true);
    // Gives the controller its first frames, so that the car, the texts and the screens exist when
    // the constructor returns.
    Step(2);
  }
  // Valid only once the controller has started, since the car is created by it.
  GameObject& car() { return *controller->selectedCar; }
  void DriveThrough(GameObject& gate) {
    // A trigger reacts to being entered, so the car is first put clearly outside. At 10 m before
    // the centre the front of the 4.2 m shell is at -7.9 and the 2 m deep gate begins at -1. The
    // steps in between let the physics see the car outside and then inside.
    car().transform().setPosition(gate.transform().position() + Vector3{0, 0, -10});
    Step(3);
    car().transform().setPosition(gate.transform().position());
    Step(3);
  }
  std::string counter() { return controller->checkpointsText->text; }

  GameplayController* controller = nullptr;
  GameObject *blackout, *reward, *timeSlot, *checkpointSlot, *levelObject;
  std::vector<GameObject*> gates;
};

TEST(CheckpointChain, CareerLevelCountsPaysAndCompletes) {
  ChainScene s(0);
  EXPECT_TRUE(s.buttons->levelObjectiveScreen->activeSelf());
  EXPECT_FALSE(s.timeSlot->activeSelf());  // an untimed level
  EXPECT_EQ(s.counter(), "0 / 3");
  s.buttons->LevelObjectiveOKButtonPressed();
  std::vector<std::string> shown;
  for (auto* g : s.gates) {
    s.DriveThrough(*g);
    shown.push_back(s.counter());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1 / 3", "2 / 3", "3 / 3"}));
  // Passing the last gate does not pay at once. The balance is still the 100 it began with.
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 100);
  s.Seconds(0.8f);
  // The chain's reward of 2000 on top of 100.
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 2100);
  EXPECT_TRUE(s.reward->activeSelf());
  EXPECT_EQ(s.controller->coinsText->text, "2100");
  s.Seconds(2.6f);
  EXPECT_FALSE(s.reward->activeSelf());
  EXPECT_TRUE(s.buttons->gameCompleteScreen->activeSelf());
  // The level pays another 500 as it completes: 2100 + 500 = 2600.
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 2600);
  EXPECT_FALSE(s.buttons->timeUpScreen->activeSelf());  // the untimed level never timed out
}

TEST(CheckpointChain, ARichPlayersRewardsStopAtTheTopOfTheBalance) {
  ChainScene s(0);
  const int top = std::numeric_limits<int>::max();
  // Leaves room for 1000 of the 2000 coins, so a plain addition would overflow the int. The sum
  // has to stop at the limit instead.
  s.prefs->SetInt("TotalCoins", top - 1000);
  s.buttons->LevelObjectiveOKButtonPressed();
  for (auto* g : s.gates) s.DriveThrough(*g);
  s.Seconds(0.8f);
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), top);  // the chain's 2000
  s.Seconds(2.6f);
  EXPECT_TRUE(s.buttons->gameCompleteScreen->activeSelf());
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), top);  // and the level's 500
  EXPECT_EQ(s.controller->coinsText->text, std::to_string(top));
}

TEST(CheckpointChain, OnlyTheCarsBodyPassesAGate) {
  ChainScene s(0);
  // Has a rigidbody and a collider like the car but neither of its tags, and it makes the same
  // approach as in DriveThrough. Only what it is can make the difference.
  auto& stranger = s.engine.CreateObject("Stranger");
  stranger.AddComponent<Rigidbody>().setIsKinematic(true);
  stranger.AddComponent<BoxCollider>();
  stranger.transform().setPosition(s.gates[0]->transform().position() + Vector3{0, 0, -10});
  s.Step(3);
  stranger.transform().setPosition(s.gates[0]->transform().position());
  s.Step(3);
  EXPECT_TRUE(s.gates[0]->activeSelf());
  EXPECT_EQ(s.counter(), "0 / 3");
}

TEST(CheckpointChain, FreeModeCountsAgainst17AndEndsOnThePausePanel) {
  ChainScene s(1);
  EXPECT_FALSE(s.timeSlot->activeSelf());
  EXPECT_FALSE(s.checkpointSlot->activeSelf());
  // Does by hand what a job starter would do, since in free mode the chain waits inactive.
  s.levelObject->SetActive(true);
  for (auto* g : s.gates) s.DriveThrough(*g);
  // The total is 17 here, whatever the level's own totalCheckPoints of 3 says.
  EXPECT_EQ(s.counter(), "3 / 17");
  // The run ends although the counter stands at 3 of 17, so it is the last gate that ends it and
  // not the count.
  s.Seconds(3.5f);
  EXPECT_TRUE(s.buttons->gamePauseScreen->activeSelf());
  EXPECT_FALSE(s.buttons->gameCompleteScreen->activeSelf());
  // Only the chain's 2000 is paid. The 500 for completing a level belongs to career mode.
  EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 2100);
}

TEST(CheckpointChain, TheArrowPointsAtTheActiveGate) {
  ChainScene s(0);
  s.buttons->LevelObjectiveOKButtonPressed();
  Transform* arrow = s.car().transform().Find("CarArrow");
  ASSERT_NE(arrow, nullptr);
  s.Step(2);
  Vector3 toGate = (s.gates[0]->transform().position() - arrow->position()).normalized();
  // Both vectors have length one, so 0.99 allows about 8 degrees between them.
  EXPECT_GT(Vector3::Dot(arrow->forward(), toGate), 0.99f);
  s.DriveThrough(*s.gates[0]);
  s.Step(2);
  toGate = (s.gates[1]->transform().position() - arrow->position()).normalized();
  EXPECT_GT(Vector3::Dot(arrow->forward(), toGate), 0.99f);
}

TEST(CheckpointChain, GivenARouteTheArrowPointsDownTheRoadItTakesKeptLevel) {
  ChainScene s(0);
  s.buttons->LevelObjectiveOKButtonPressed();
  Transform* arrow = s.car().transform().Find("CarArrow");
  ASSERT_NE(arrow, nullptr);
  auto* pointer = arrow->gameObject().GetComponent<CarArrow>();
  ASSERT_NE(pointer, nullptr);
  // The road runs 40 m on to the east from the car before it turns for the gate.
  const Vector3 east{1, 0, 0};
  pointer->planRoute = [east](const Vector3& from, const Vector3& to) {
    // The first leg goes 40 m east at the height of the gate, and the second turns back to the
    // gate itself. East is at a right angle to the gates, so an arrow that ignored the route would
    // fail clearly.
    Vector3 corner = from + east * 40.0f;
    corner.y = to.y;
    return std::vector<Vector3>{from, corner, to};
  };
  s.Step(2);
  EXPECT_GT(Vector3::Dot(arrow->forward(), east), 0.99f) << "down the road, not at the gate";
  EXPECT_NEAR(arrow->forward().y, 0.0f, 1e-3f);
  // The car drives on before the next plan: the arrow still looks ahead from where it is.
  pointer->replanSeconds = 1000;
  // Half of the 40 m leg. The route's first point now lies behind the car, and an arrow aimed at
  // it would point west.
  s.car().transform().setPosition(s.car().transform().position() + east * 20.0f);
  s.Step(1);
  EXPECT_GT(Vector3::Dot(arrow->forward(), east), 0.99f) << "not back to where it was planned";
  pointer->replanSeconds = 0.5f;
  // A route shorter than the look ahead: the arrow turns to its end, the gate.
  pointer->planRoute = [](const Vector3&, const Vector3&) { return std::vector<Vector3>{}; };
  // Forty frames last about 0.67 seconds, longer than the 0.5 between plans, so the empty route
  // has replaced the old one.
  s.Step(40);
  Vector3 toGate = s.gates[0]->transform().position() - arrow->position();
  // An arrow with a planner is kept level, so the height is taken out before comparing.
  toGate.y = 0;
  EXPECT_GT(Vector3::Dot(arrow->forward(), toGate.normalized()), 0.99f);
  // No way to plan one: straight at the gate, whichever way the car faces.
  pointer->planRoute = nullptr;
  // Turns the car well away from the gate. An arrow that merely followed its parent would now be
  // off by about 100 degrees.
  s.car().transform().setRotation(Quaternion::Euler(0, 100, 0));
  s.Step(2);
  // Without a planner the height stays in, as the arrow points directly at the gate.
  toGate = (s.gates[0]->transform().position() - arrow->position()).normalized();
  EXPECT_GT(Vector3::Dot(arrow->forward(), toGate), 0.99f);
}

// The timed starter of the free map: offered while the car stands in it, started by the
// accept button, and the countdown shows 02:30 once the blackout lifts.
TEST(JobStarter, OffersWhileInsideAndStartsTheTimedRun) {
  ChainScene s(1);
  auto& panel = s.engine.CreateObject("Offer");
  panel.SetActive(false);
  auto& button = s.engine.CreateObject("Accept", &panel.transform()).AddComponent<Button>();
  auto& starterObj = s.engine.CreateObject("TimedStarter");
  // Fifty metres to the side of the gates, so driving in and out of the zone never touches one of
  // them.
  starterObj.transform().setPosition({50, 0, 0});
  auto& zone = starterObj.AddComponent<BoxCollider>();
  zone.setIsTrigger(true);
  zone.setSize({10, 4, 10});
  auto& starter = starterObj.AddComponent<TimedCheckpointLevel>();
  starter.UI = Ref<GameObject>(panel);
  starter.title = Ref<Text>(panel.AddComponent<Text>());
  starter.description =
      Ref<Text>(s.engine.CreateObject("Desc", &panel.transform()).AddComponent<Text>());
  starter.acceptButton = Ref<Button>(button);
  starter.playerPosition = Ref<Transform>(s.engine.CreateObject("JobStart").transform());
  starter.levelObject = Ref<GameObject>(*s.levelObject);
  starter.blackout = Ref<GameObject>(*s.blackout);
  starter.checkpointSlot = Ref<GameObject>(*s.checkpointSlot);
  starter.timer = Ref<Timer>(*s.timer);
  starter.time = Ref<GameObject>(*s.timeSlot);

  // Comes from 30 m away, outside the 10 m zone, so that every call is a new entry even if the car
  // was already inside.
  auto enter = [&] {
    s.car().transform().setPosition({50, 0, -30});
    s.Step(3);
    s.car().transform().setPosition({50, 0, 0});
    s.Step(3);
  };
  enter();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(starter.title->text, "Timed CheckPoints");
  EXPECT_EQ(starter.description->text,
            "Pass All the Checkpoints in the given time to get 2,000 Coins.");
  EXPECT_EQ(button.onClick.listenerCount(), 1);
  // Driving out before accepting withdraws the offer and its listener.
  s.car().transform().setPosition({50, 0, -30});
  s.Step(3);
  EXPECT_FALSE(panel.activeSelf());
  // A listener left behind would be joined by another on the next entry, and one press would then
  // start the job twice.
  EXPECT_EQ(button.onClick.listenerCount(), 0);

  // The offer has to work again after it was withdrawn.
  enter();
  button.Press();
  EXPECT_TRUE(s.blackout->activeSelf());
  EXPECT_TRUE(s.levelObject->activeSelf());
  // The starter hides itself, so the job cannot be offered again during the run.
  EXPECT_FALSE(starterObj.activeSelf());
  EXPECT_EQ(s.counter(), "0 / 17");
  s.Seconds(1.05f);
  EXPECT_FALSE(s.blackout->activeSelf());
  EXPECT_TRUE(s.timeSlot->activeSelf());
  // The full time is still shown after more than a second, so the countdown did not begin with the
  // press but waited for the blackout.
  EXPECT_EQ(s.timer->TimerText->text, "02:30");
  EXPECT_TRUE(s.timer->isRunning);
}

}  // namespace
}  // namespace kb::game::test
