// The free map's jobs played on the shipped driving scene, headless, with the autopilot at
// the wheel.
#include <gtest/gtest.h>

#include "driving_run.h"
#include "game/gameplay/Timer.h"
#include "game/missions/CollisionScript.h"

namespace kb::test {
namespace {

TEST(FreeChase, TheAutopilotCatchesTheFleeingCarBeforeTimeUpAndTheChaseEndsOnThePausePanel) {
  DrivingRun run("free_chase", {{"isFreeMode", 1}, {"TotalCoins", 120}});
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  run.Run(0.5);
  ASSERT_TRUE(run.PutCarIn("Free/CarChaseStarter/Starter"));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kJobOffer); }, 2.0)) << run.Where();
  ASSERT_TRUE(run.Click(kAccept));

  // The intro in slow motion, then the countdown from 03:20 with the fleeing car let loose.
  ASSERT_TRUE(run.RunUntil([&] { return game::Timer::Instance->isRunning; }, 10.0));
  const double chaseFrom = run.now();
  auto* fleeing = run.engine().FindObjectOfType<game::CollisionScript>();
  ASSERT_TRUE(fleeing) << "the fleeing car is out";

  const bool ended = run.RunUntil([&] { return run.Shown(kPausePanel); }, 200.0);
  ASSERT_TRUE(ended) << "not caught in " << run.now() - chaseFrom << " s; car at " << run.Where();
  ::testing::Test::RecordProperty("seconds", std::to_string(run.now() - chaseFrom));
  EXPECT_FALSE(run.Shown(kTimeUpPanel));
  EXPECT_GT(game::Timer::Instance->CurrentTime, 0.0f) << "caught before time-up";
  EXPECT_FALSE(game::Timer::Instance->isRunning);
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 120) << "the chase pays nothing of its own";
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << "no error lines on the way";
}

}  // namespace
}  // namespace kb::test
