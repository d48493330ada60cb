// The shipped driving scene with the player's car taken away mid-run: nothing crashes, and
// only the steps that cannot do without the car say so, once each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving_run.h"
#include "game/vehicle/Autopilot.h"
#include "platform/runtime/log.h"
#include "support/log_capture.h"

namespace kb::test {
namespace {

void RemovePlayer(DrivingRun& run) {
  GameObject* car = run.engine().FindWithTag("Player");
  ASSERT_TRUE(car);
  run.engine().Destroy(car);
  run.Run(0.1);
  ASSERT_FALSE(run.engine().FindWithTag("Player"));
}

TEST(MissingPlayer, ACareerLevelRunsOnWithoutTheCar) {
  DrivingRun run("missing_player_career", {{"SelectedLevel", 2}, {"UnlockedLevels", 3}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  LogCapture errors;
  RemovePlayer(run);
  ASSERT_TRUE(run.Click(kObjectiveOk));
  run.Run(5.0);
  EXPECT_TRUE(errors.errors.empty()) << errors.AllErrors();
}

TEST(MissingPlayer, AcceptedFreeJobsSkipPlacingTheCarWithOneLineEach) {
  struct Case {
    const char* starter;
    double run;                      // seconds after accepting
    std::vector<std::string> sites;  // where the lines come from, in order
  } cases[] = {
      {"Free/TimedCheckpointsStarter", 3.0, {"CheckpointJobStarter"}},
      {"Free/CarChaseStarter/Starter", 10.0, {"StartCarChaseLevel", "StartCarChaseLevel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starter);
    DrivingRun run("missing_player_free", {{"isFreeMode", 1}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    // The player takes the offer here, not the autopilot.
    auto* autopilot = run.engine().FindObjectOfType<game::Autopilot>();
    ASSERT_TRUE(autopilot);
    autopilot->setEnabled(false);
    ASSERT_TRUE(run.PutCarIn(c.starter));
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kJobOffer); }, 2.0));
    LogCapture errors;
    RemovePlayer(run);
    ASSERT_TRUE(run.Click(kAccept));
    run.Run(c.run);
    ASSERT_EQ(errors.errors.size(), c.sites.size()) << errors.AllErrors();
    for (size_t i = 0; i < c.sites.size(); ++i) {
      EXPECT_NE(errors.errors[i].find(c.sites[i]), std::string::npos) << errors.errors[i];
      EXPECT_NE(errors.errors[i].find("\"Player\""), std::string::npos) << errors.errors[i];
    }
  }
}

}  // namespace
}  // namespace kb::test
