// The driving scene played through, headless, as the game runs it: the real scene, the
// real widgets by their UI paths and the autopilot at the wheel. Every career level from
// its start to the complete panel, with the reward and the next level unlocked; the timed
// checkpoint run of the free map from the start of free drive to the pause panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "driving_run.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/Timer.h"
#include "game/missions/CollisionAndTriggerHandler.h"
#include "game/vehicle/Autopilot.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"

namespace kb::test {
namespace {

struct CareerCase {
  int level;           // 0-based, as "SelectedLevel" stores it
  int unlockedBefore;  // "UnlockedLevels" before the run
  int coinsBefore;     // "TotalCoins" before the run
  int unlockedAfter;
};

void PrintTo(const CareerCase& c, std::ostream* os) {
  *os << "level " << c.level + 1 << ", " << c.unlockedBefore << " unlocked, " << c.coinsBefore
      << " coins";
}

class CareerLevelRun : public ::testing::TestWithParam<CareerCase> {};

TEST_P(CareerLevelRun, TheAutopilotDrivesTheChainAndTheLevelCompletesWithItsReward) {
  const CareerCase c = GetParam();
  ASSERT_EQ(Levels().career.size(), 10u) << "the shipped level table";
  const content::CareerLevel& lv = Levels().career.at(c.level);
  std::map<std::string, int> stored{{"SelectedLevel", c.level},
                                    {"UnlockedLevels", c.unlockedBefore}};
  if (c.coinsBefore) stored["TotalCoins"] = c.coinsBefore;
  DrivingRun run("level" + std::to_string(c.level + 1), stored);
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();

  // The objective shows first, and the car waits for its OK.
  run.Run(0.5);
  ASSERT_TRUE(run.Shown("GameplayCanvas/ObjectivePanel")) << lv.name;
  auto& controller = *game::GameplayController::Instance;
  EXPECT_EQ(controller.LevelObjectiveText->text, lv.objective);
  ASSERT_TRUE(run.Click(kObjectiveOk)) << lv.name;
  const double okAt = run.now();

  // A timed level has to be done inside 70 % of its limit (timer units are 1/60 s); an
  // untimed one within three minutes of city driving.
  const double limit = lv.timed ? lv.timeLimit / 60.0 : 180.0;
  const double bound = lv.timed ? 0.7 * limit : limit;
  const bool completed = run.RunUntil([&] { return run.Shown(kCompletePanel); }, bound);
  const double took = run.now() - okAt;
  ASSERT_TRUE(completed) << lv.name << ": " << controller.checkpointsPassed << " of "
                         << lv.checkpoints.size() << " checkpoints after " << took << " s; car at "
                         << run.Where();
  ::testing::Test::RecordProperty("seconds", std::to_string(took));
  // Held on its brakes from the reward popup on: the car has stopped behind the panel.
  EXPECT_LT(run.car().GetComponent<Rigidbody>()->velocity().magnitude(), 1.0f) << lv.name;

  EXPECT_EQ(controller.checkpointsPassed, lv.checkpointTotal) << lv.name;
  // Round the fail zones by the roads: none of their warnings went off.
  for (const content::FailZone& z : lv.failZones) {
    GameObject* ring = run.Find("Career/Level" + std::to_string(c.level + 1) + "/FailZones/" +
                                z.name + "/WarningRing");
    ASSERT_TRUE(ring) << lv.name << " " << z.name;
    EXPECT_TRUE(ring->GetComponent<game::CollisionAndTriggerHandler>()) << lv.name << " " << z.name;
  }
  EXPECT_FALSE(run.Shown("GameplayCanvas/TimeUpPanel")) << lv.name;
  EXPECT_FALSE(run.Shown("GameplayCanvas/FailedPanel")) << lv.name;
  if (lv.timed) {
    EXPECT_GE(game::Timer::Instance->CurrentTime, 0.3f * lv.timeLimit) << lv.name;
  }
  EXPECT_EQ(run.prefs().GetInt("UnlockedLevels"), c.unlockedAfter) << lv.name;
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), c.coinsBefore + 2500) << lv.name;
  // The counter beside the complete panel's "+500 coins" shows the balance with them.
  EXPECT_EQ(controller.coinsText->text, std::to_string(c.coinsBefore + 2500)) << lv.name;
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << lv.name << ": no error lines on the way";
}

std::vector<CareerCase> CareerCases() {
  std::vector<CareerCase> cases;
  // Each level played as the newest unlocked one, with coins already earned.
  for (int n = 0; n < 10; ++n)
    if (Levels().career.at(n).kind == content::LevelKind::Checkpoints)
      cases.push_back({n, n + 1, 1000 * n + 300, n + 2});
  // A fresh install finishing its first level: the level selection stored one unlocked level
  // and nothing else.
  cases.push_back({0, 1, 0, 2});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Shipped, CareerLevelRun, ::testing::ValuesIn(CareerCases()),
                         [](const auto& i) {
                           const CareerCase& c = i.param;
                           return (c.coinsBefore == 0 ? "FreshInstallLevel" : "Level") +
                                  std::to_string(c.level + 1);
                         });

// A career chase level from the main menu: the objective, the slow-motion intro once it is
// read (the car held, the driving controls away), the 200 s countdown, the autopilot's catch
// inside 70 % of it, and the complete panel with the level's reward and the next unlocked.
class CareerChaseRun : public ::testing::TestWithParam<int> {};

TEST_P(CareerChaseRun, FromTheMenusTheIntroTheCountdownTheCatchAndTheCompletePanel) {
  const int n = GetParam();
  const content::CareerLevel& lv = Levels().career.at(n);
  ASSERT_EQ(lv.kind, content::LevelKind::Chase);
  DrivingRun run("chase" + std::to_string(n + 1),
                 {{"UnlockedLevels", n + 1}, {"TotalCoins", 700}, {"isFreeMode", 0}}, "",
                 "MainMenu");
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  // Buttons under a full-screen advert take no press: wait for it to close.
  auto press = [&](const std::string& path) {
    const bool clear = run.RunUntil(
        [&] { return !run.Shown("Adverts/Interstitial") && !run.Shown("Adverts/Video"); }, 15.0);
    return clear && run.Click(path);
  };
  ASSERT_TRUE(run.RunUntil([&] { return run.engine().activeSceneName() == "MainMenu"; }, 10));
  run.Run(1.0);
  ASSERT_TRUE(press("MainMenuCanvas/MainMenu/Play"));
  run.Run(0.8);
  ASSERT_TRUE(press("MainMenuCanvas/ModePanel/Window/Next"));
  run.Run(0.8);
  ASSERT_TRUE(press("MainMenuCanvas/CareerPanel/Window/Play"));
  ASSERT_TRUE(run.RunUntil([&] { return run.engine().activeSceneName() == "LevelSelection"; }, 10));
  run.Run(1.0);
  ASSERT_TRUE(press("LevelSelectionCanvas/LevelSelection/Levels/Level" + std::to_string(n + 1)));
  ASSERT_TRUE(press("LevelSelectionCanvas/LevelSelection/Next"));
  ASSERT_TRUE(run.RunUntil([&] { return run.engine().activeSceneName() == "Gameplay"; }, 10));
  EXPECT_EQ(run.prefs().GetInt("SelectedLevel"), n);

  // The objective first; nothing moves until it is read.
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/ObjectivePanel"); }, 5));
  EXPECT_EQ(game::GameplayController::Instance->LevelObjectiveText->text, lv.objective);
  EXPECT_FALSE(run.Shown("GameplayCanvas/Hud/CheckpointSlot")) << "a chase counts no gates";
  run.Run(2.0);
  EXPECT_FALSE(run.Shown("Career/Level" + std::to_string(n + 1) + "/Chase/ChaseAnim"));
  ASSERT_TRUE(press(kObjectiveOk));

  // The intro, in slow motion, with the car held where it starts.
  ASSERT_TRUE(run.RunUntil([&] { return run.engine().time().timeScale() < 0.5f; }, 3.0));
  const std::string anim = "Career/Level" + std::to_string(n + 1) + "/Chase/ChaseAnim";
  EXPECT_TRUE(run.Shown(anim));
  // The camera watches the car to catch where it will set off.
  GameObject* standIn = run.Find(anim + "/CarStandIn");
  ASSERT_TRUE(standIn) << "the intro shows the car";
  EXPECT_LT(Vector3::Distance(standIn->transform().position(), lv.chase.carStart.position), 0.5f);
  EXPECT_FALSE(run.Shown("GameplayCanvas/DrivingControls"));
  const Vector3 heldAt = run.car().transform().position();
  run.Run(1.5);
  EXPECT_LT(Vector3::Distance(run.car().transform().position(), heldAt), 0.3f) << "held";
  const Transform& eye = run.Find(anim + "/Camera")->transform();
  const Vector3 look = eye.forward();
  const Vector3 toCar = standIn->transform().position() - eye.position();
  EXPECT_GT(Vector3::Dot(look, toCar.normalized()), 0.95f);

  // Back to full speed: the countdown from 03:20 and the chase.
  ASSERT_TRUE(run.RunUntil([&] { return run.engine().time().timeScale() > 0.9f; }, 5.0));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/Hud/TimeSlot"); }, 0.5));
  run.Run(1.0 / 60);
  EXPECT_EQ(game::Timer::Instance->TimerText->text, "03:20");
  const double chaseFrom = run.now();
  const bool done =
      run.RunUntil([&] { return run.Shown(kCompletePanel); }, 0.7 * lv.chase.timeLimit / 60.0);
  ASSERT_TRUE(done) << lv.name << ": no catch after " << run.now() - chaseFrom << " s; car at "
                    << run.Where();
  ::testing::Test::RecordProperty("seconds", std::to_string(run.now() - chaseFrom));
  EXPECT_FALSE(run.Shown(kTimeUpPanel));
  EXPECT_FALSE(run.Shown("Career/Level" + std::to_string(n + 1) + "/Chase"))
      << "the chase is cleared away";
  EXPECT_EQ(run.prefs().GetInt("UnlockedLevels"), n + 2);
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 700 + 500) << "the level's reward only";
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << "no error lines on the way";
}

// A level with a fail zone: driven off the road into the zone the chain tempts it across,
// the level ends on the failed panel, the car stops behind it and nothing is paid.
class CareerFailZoneRun : public ::testing::TestWithParam<int> {};

TEST_P(CareerFailZoneRun, DrivenIntoItsZoneTheLevelEndsOnTheFailedPanel) {
  const int n = GetParam();
  const content::CareerLevel& lv = Levels().career.at(n);
  ASSERT_FALSE(lv.failZones.empty());
  const content::FailZone& zone = lv.failZones.front();
  DrivingRun run("failzone" + std::to_string(n + 1),
                 {{"SelectedLevel", n}, {"UnlockedLevels", n + 1}, {"TotalCoins", 40}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  ASSERT_TRUE(run.Click(kObjectiveOk));
  const std::string zonePath = "Career/Level" + std::to_string(n + 1) + "/FailZones/" + zone.name;
  ASSERT_TRUE(run.Find(zonePath)) << "the zone stands in the level being played";

  // The player takes the wheel: from just off the zone's edge, straight at it.
  GameObject& car = run.car();
  car.GetComponent<game::Autopilot>()->setEnabled(false);
  auto* controller = car.GetComponent<CarController>();
  controller->playerControlled = false;
  const Vector3 centre = zone.pose.position;
  const Vector3 from = centre + Vector3{zone.size.x * 0.5f + 20, content::placement::kCarHeight, 0};
  car.GetComponent<Rigidbody>()->setVelocity(Vector3::zero());
  car.transform().SetPositionAndRotation(from, Quaternion::LookRotation(centre - from));
  controller->input = {};
  controller->input.throttle = 1;
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/FailedPanel"); }, 8.0))
      << lv.name << ": car at " << run.Where();
  // Leaving the road towards it raised the warning, once: its relay is gone.
  ASSERT_TRUE(run.Shown("GameplayCanvas/HazardWarning")) << lv.name;
  const Text* warning = run.Find("GameplayCanvas/HazardWarning/Text")->GetComponent<Text>();
  EXPECT_NE(warning->text.find("ends the level"), std::string::npos) << warning->text;
  GameObject* ring = run.Find(zonePath + "/WarningRing");
  ASSERT_TRUE(ring);
  EXPECT_FALSE(ring->GetComponent<game::CollisionAndTriggerHandler>());
  EXPECT_FALSE(run.Shown(kCompletePanel));
  EXPECT_FALSE(game::Timer::Instance->isRunning) << "the clock stops";
  run.Run(3.0);
  EXPECT_LT(car.GetComponent<Rigidbody>()->velocity().magnitude(), 0.5f) << "held behind the panel";
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 40);
  EXPECT_EQ(run.prefs().GetInt("UnlockedLevels"), n + 1);
  EXPECT_FALSE(run.Shown("GameplayCanvas/HazardWarning")) << "the warning goes after a while";
}

std::vector<int> FailZoneLevels() {
  std::vector<int> out;
  for (size_t i = 0; i < Levels().career.size(); ++i)
    if (!Levels().career[i].failZones.empty()) out.push_back(static_cast<int>(i));
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, CareerFailZoneRun, ::testing::ValuesIn(FailZoneLevels()),
                         [](const auto& i) { return "Level" + std::to_string(i.param + 1); });

// A chase the player never catches ends on the time-up panel when the 3:20 run out.
TEST(CareerChase, NotCaughtInTimeItEndsOnTheTimeUpPanel) {
  int n = -1;
  for (size_t i = 0; i < Levels().career.size() && n < 0; ++i)
    if (Levels().career[i].kind == content::LevelKind::Chase) n = static_cast<int>(i);
  ASSERT_GE(n, 0) << "the career has a chase level";
  DrivingRun run("chase_timeup", {{"SelectedLevel", n}, {"UnlockedLevels", n + 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  // The player sits still instead of chasing.
  run.car().GetComponent<game::Autopilot>()->setEnabled(false);
  run.car().GetComponent<CarController>()->input = {};
  ASSERT_TRUE(run.Click(kObjectiveOk));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/Hud/TimeSlot"); }, 8.0));
  const double from = run.now();
  // Out of the fleeing car's way, on a street its route never takes.
  run.car().transform().setPosition({2.5f, content::placement::kCarHeight, -255});
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kTimeUpPanel); }, 210.0));
  EXPECT_NEAR(run.now() - from, 200.0, 1.0) << "the chase's 12000 units";
  EXPECT_FALSE(run.Shown(kCompletePanel));
  EXPECT_EQ(run.prefs().GetInt("UnlockedLevels"), n + 1) << "nothing unlocked";
}

std::vector<int> ChaseLevels() {
  std::vector<int> out;
  for (size_t i = 0; i < Levels().career.size(); ++i)
    if (Levels().career[i].kind == content::LevelKind::Chase) out.push_back(static_cast<int>(i));
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, CareerChaseRun, ::testing::ValuesIn(ChaseLevels()),
                         [](const auto& i) { return "Level" + std::to_string(i.param + 1); });

TEST(FreeRun, TheAutopilotTakesTheTimedRunAndEndsItOnThePausePanelInsideSeventyPercentOfItsTime) {
  ASSERT_GE(Levels().free.checkpointJobs.size(), 2u);
  const content::CheckpointJob& job = Levels().free.checkpointJobs[1];
  ASSERT_TRUE(job.timed);
  ASSERT_EQ(job.checkpoints.size(), 17u);
  DrivingRun run("free_timed", {{"isFreeMode", 1}, {"TotalCoins", 450}}, "timed-checkpoints");
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  run.Run(0.5);
  EXPECT_FALSE(run.Shown("GameplayCanvas/ObjectivePanel")) << "free drive has no objective";
  EXPECT_FALSE(run.Shown(kJobOffer));

  // The autopilot drives into the timed starter and takes the offer: the blackout, then
  // the countdown from 9000 units.
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kBlackout); }, 60.0))
      << "no offer taken; car at " << run.Where();
  EXPECT_FALSE(run.Shown(kJobOffer));
  ASSERT_TRUE(run.RunUntil([&] { return !run.Shown(kBlackout); }, 3.0));
  run.Run(1.0 / 60);
  const Text* timerText = game::Timer::Instance->TimerText.get();
  ASSERT_TRUE(timerText);
  EXPECT_EQ(timerText->text, "02:30");
  EXPECT_TRUE(run.Shown("GameplayCanvas/Hud/TimeSlot"));
  EXPECT_TRUE(game::Timer::Instance->isRunning);

  // The seventeen gates inside 70 % of the 150 s; the run ends on the pause panel.
  auto& controller = *game::GameplayController::Instance;
  const double limit = job.timeLimit / 60.0;
  const bool ended = run.RunUntil([&] { return run.Shown(kPausePanel); }, limit);
  ASSERT_TRUE(ended) << controller.checkpointsPassed << " of 17 checkpoints; car at "
                     << run.Where();
  ::testing::Test::RecordProperty("units_left", std::to_string(game::Timer::Instance->CurrentTime));
  EXPECT_GE(game::Timer::Instance->CurrentTime, 0.3f * job.timeLimit);
  EXPECT_EQ(controller.checkpointsPassed, 17);
  EXPECT_FALSE(run.Shown("GameplayCanvas/TimeUpPanel"));
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 450 + 2000);
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << "no error lines on the way";
}

}  // namespace
}  // namespace kb::test
