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
#include "platform/app/app_options.h"
#include "platform/app/application.h"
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
  EXPECT_FALSE(run.Shown("GameplayCanvas/TimeUpPanel")) << lv.name;
  EXPECT_FALSE(run.Shown("GameplayCanvas/FailedPanel")) << lv.name;
  if (lv.timed) {
    EXPECT_GE(game::Timer::Instance->CurrentTime, 0.3f * lv.timeLimit) << lv.name;
  }
  EXPECT_EQ(run.prefs().GetInt("UnlockedLevels"), c.unlockedAfter) << lv.name;
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), c.coinsBefore + 2500) << lv.name;
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << lv.name << ": no error lines on the way";
}

std::vector<CareerCase> CareerCases() {
  std::vector<CareerCase> cases;
  // Each level played as the newest unlocked one, with coins already earned.
  for (int n = 0; n < 10; ++n) cases.push_back({n, n + 1, 1000 * n + 300, n + 2});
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
