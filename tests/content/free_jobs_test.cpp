// The free map's jobs played on the shipped driving scene, headless, with the autopilot at
// the wheel: the starters that make way for a running job and come back after it, a job
// taken again after it ended, the cutscene camera, the countdown across a pause, the chase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driving_run.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/Timer.h"
#include "game/missions/CollisionScript.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace kb::test {
namespace {

constexpr const char* kResume = "GameplayCanvas/PausePanel/Card/ResumeButton";
constexpr const char* kPauseButton = "GameplayCanvas/Hud/PauseButton";

// The four starters of the free map.
const std::vector<std::string> kStarters = {"Free/CheckpointsStarter",
                                            "Free/TimedCheckpointsStarter", "Free/PickDropStarter",
                                            "Free/CarChaseStarter/Starter"};

/// Presses the pause panel's resume once the interstitial the pause brought has closed.
bool Resume(DrivingRun& run) {
  // The result of the wait is not used: after 5 s the click is tried anyway, and whether it worked
  // is what the caller gets.
  run.RunUntil([&] { return !run.Shown("Adverts/Interstitial"); }, 5.0);
  return run.Click(kResume);
}

/// Drives into the starter at `path` and takes its offer.
void Accept(DrivingRun& run, const std::string& path) {
  // Each step needs the one before: the offer shows once the car is in the starter, and only then
  // can it be accepted. A failed ASSERT returns from this helper alone; the calling test carries
  // on.
  ASSERT_TRUE(run.PutCarIn(path)) << path;
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kJobOffer); }, 2.0)) << path;
  ASSERT_TRUE(run.Click(kAccept)) << path;
}

/// Listeners code added to the job offer's accept button (hidden or not).
int AcceptListeners(DrivingRun& run) {
  // The search takes in hidden objects, because the offer is closed again by the time this is
  // called. Listeners that belong to the button itself are subtracted: 3 in all with 1 persistent
  // gives 2.
  for (Button* b : run.engine().FindObjectsOfType<Button>(true))
    if (b->gameObject().name() == "AcceptButton")
      return b->onClick.listenerCount() - b->onClick.persistentListenerCount();
  // No such button gives -1, so a missing one cannot pass for a button with no listeners.
  return -1;
}

TEST(FreeJobStarters, AcceptingAnyJobHidesEveryOtherStarterAndTakesItsListenerWithIt) {
  for (const std::string& job : kStarters) {
    // A fresh run for each job, so that no starter is still hidden by the job before.
    DrivingRun run("starters", {{"isFreeMode", 1}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    Accept(run, job);
    run.Run(0.1);
    for (const std::string& other : kStarters) {
      if (other == job) continue;
      EXPECT_FALSE(run.Shown(other)) << other << " while " << job << " runs";
    }
    EXPECT_EQ(AcceptListeners(run), 0) << job << ": the taken offer leaves the button empty";
  }
}

TEST(FreeJobStarters, TheCheckpointRunTakenTwiceIsDoneTwiceAndEveryStarterComesBackEachTime) {
  DrivingRun run("run_twice", {{"isFreeMode", 1}, {"TotalCoins", 10}});
  ASSERT_TRUE(run.started());
  // The count is compared with its value after start-up, so errors logged before this point do not
  // fail the test.
  const int errorsAtStart = log::ErrorCount();
  run.Run(0.5);
  auto& controller = *game::GameplayController::Instance;
  for (int round = 1; round <= 2; ++round) {
    Accept(run, "Free/CheckpointsStarter");
    // The pause panel is the sign that the run has ended. Up to 240 s of game time are allowed for
    // driving through the gates.
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kPausePanel); }, 240.0))
        << "round " << round << ": " << controller.checkpointsPassed << " gates; car at "
        << run.Where();
    EXPECT_EQ(controller.checkpointsText->text, "17 / 17") << "round " << round;
    // Paid once a round on top of the 10 coins at the start: 2010 after the first, 4010 after the
    // second.
    EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 10 + 2000 * round);
    for (const std::string& s : kStarters) EXPECT_TRUE(run.Shown(s)) << s << ", round " << round;
    // The panel has to be closed before the next round can drive into the starter again.
    ASSERT_TRUE(Resume(run));
    run.Run(0.5);
  }
  EXPECT_EQ(log::ErrorCount(), errorsAtStart);
}

TEST(FreeJobStarters, PickAndDropTakenAgainAfterItEndedCanBeDoneAgain) {
  DrivingRun run("pick_drop_twice", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  for (int round = 1; round <= 2; ++round) {
    Accept(run, "Free/PickDropStarter");
    run.Run(1.5);
    // In round 2 this shows that the job begins again at the pickup, not where the first round
    // left it.
    ASSERT_TRUE(run.Shown("Free/PickDropJob/PickupStop/MapPoint")) << "round " << round;
    ASSERT_TRUE(run.PutCarIn("Free/PickDropJob/PickupStop")) << "round " << round;
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown("Free/PickDropJob/Destination"); }, 15.0))
        << "round " << round << ": the passenger boards";
    run.Run(2.0);
    ASSERT_TRUE(run.Shown("Free/PickDropJob/Destination/DropoffStop/MapPoint"));
    ASSERT_TRUE(run.PutCarIn("Free/PickDropJob/Destination/DropoffStop"));
    // This job's end is read from the first starter coming back; the others are checked just
    // below.
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kStarters[0]); }, 20.0))
        << "round " << round << ": the starters come back when the job ends";
    // The run sets no coins at the start, so the total is 30000 after round 1 and 60000 after
    // round 2.
    EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 30000 * round);
    for (const std::string& s : kStarters) EXPECT_TRUE(run.Shown(s)) << s << ", round " << round;
  }
}

TEST(FreeJobCutscenes, TheCameraStaysAtHeadHeightWithThePassengerInView) {
  DrivingRun run("cutscene", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  Accept(run, "Free/PickDropStarter");
  run.Run(1.5);
  struct Scene {
    const char* stop;
    const char* cutscene;
  } scenes[] = {
      {"Free/PickDropJob/PickupStop", "Free/PickDropJob/PickupCutscene"},
      {"Free/PickDropJob/Destination/DropoffStop", "Free/PickDropJob/Destination/DropoffCutscene"}};
  for (const Scene& s : scenes) {
    // The drop-off stop sits under Destination, which comes up after the passenger has boarded, so
    // the second scene may have to wait for it.
    ASSERT_TRUE(run.RunUntil([&] { return run.Find(s.stop) != nullptr; }, 15.0)) << s.stop;
    // Camera heights are measured from the stop's own height, not from the world's zero.
    const float road = run.Find(s.stop)->transform().position().y;
    ASSERT_TRUE(run.PutCarIn(s.stop));
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(s.cutscene); }, 8.0)) << s.cutscene;
    GameObject* cutscene = run.Find(s.cutscene);
    Camera* cam = cutscene->GetComponentInChildren<Camera>();
    ASSERT_TRUE(cam);
    Transform* passenger = cutscene->transform().Find("Passenger");
    ASSERT_TRUE(passenger);
    // A negative value means no height read yet; the loop then keeps the first reading and
    // overwrites the last one on each pass.
    float first = -1, last = -1;
    int seen = 0, frames = 0;
    // Samples once per sixtieth of a second, reading before it steps, so the last height is from a
    // moment when the cutscene was still shown.
    while (run.Shown(s.cutscene)) {
      const float height = cam->transform().position().y - road;
      if (first < 0) first = height;
      last = height;
      EXPECT_GT(height, 2.0f) << s.cutscene << ": never down at the road";
      if (passenger->gameObject().activeInHierarchy()) {
        // The passenger's middle, 0.9 m up, inside the picture.
        Vector3 v = cam->WorldToViewportPoint(passenger->position() + Vector3{0, 0.9f, 0});
        // A point behind the camera can still land inside the picture in x and y, so z must be
        // positive. The limits leave a margin of 5% at each edge.
        if (v.z > 0 && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f) ++seen;
        // Counts only the samples with the passenger active, so the time before it appears or
        // after it has gone does not weigh against the view.
        ++frames;
      }
      run.Run(1.0 / 60);
    }
    // The camera sinks from about 2.6 m to 2.2 m over the scene, staying above the 2 m floor
    // checked in the loop.
    EXPECT_NEAR(first, 2.6f, 0.1f) << s.cutscene;
    EXPECT_NEAR(last, 2.2f, 0.1f) << s.cutscene;
    // More than 60 samples is over a second of passenger on screen. Without this, a passenger
    // never shown would pass the next check as 0 equal to 0.
    ASSERT_GT(frames, 60) << s.cutscene;
    EXPECT_EQ(seen, frames) << s.cutscene << ": the passenger in view while shown";
  }
}

TEST(FreeJobTimer, ThePauseHoldsTheTimedRunsCountdownAndAFinishedRunStaysStopped) {
  DrivingRun run("timed_pause", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  Accept(run, "Free/TimedCheckpointsStarter");
  game::Timer& timer = *game::Timer::Instance;
  ASSERT_TRUE(run.RunUntil([&] { return timer.isRunning; }, 3.0));
  run.Run(5.0);
  ASSERT_TRUE(run.Click(kPauseButton));
  // Read after the click, so it is the value the pause has to hold.
  const float paused = timer.CurrentTime;
  run.Run(4.0);  // the interstitial closes by itself headless
  // Exact equality is meant: a held countdown is not touched at all, so no rounding comes into it.
  EXPECT_EQ(timer.CurrentTime, paused);
  ASSERT_TRUE(Resume(run));
  run.Run(3.0);
  EXPECT_TRUE(timer.isRunning) << "the run still going counts on";
  EXPECT_LT(timer.CurrentTime, paused);

  // The run ends on the pause panel; resuming there leaves its countdown stopped for good.
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kPausePanel); }, 150.0)) << run.Where();
  const float left = timer.CurrentTime;
  ASSERT_TRUE(Resume(run));
  // Long enough for a countdown that resuming had wrongly set going to show itself, by its value
  // or by the time-up panel.
  run.Run(160.0);
  EXPECT_FALSE(timer.isRunning);
  EXPECT_EQ(timer.CurrentTime, left);
  EXPECT_FALSE(run.Shown(kTimeUpPanel));
}

TEST(FreeChase, TheAutopilotCatchesTheFleeingCarBeforeTimeUpAndTheChaseEndsOnThePausePanel) {
  DrivingRun run("free_chase", {{"isFreeMode", 1}, {"TotalCoins", 120}});
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  run.Run(0.5);
  Accept(run, "Free/CarChaseStarter/Starter");

  // The intro in slow motion, then the countdown from 03:20 with the fleeing car let loose.
  ASSERT_TRUE(run.RunUntil([&] { return game::Timer::Instance->isRunning; }, 10.0));
  // Taken once the countdown runs, so the reported seconds leave out the intro.
  const double chaseFrom = run.now();
  auto* fleeing = run.engine().FindObjectOfType<game::CollisionScript>();
  ASSERT_TRUE(fleeing) << "the fleeing car is out";

  // The wait is as long as the countdown itself: 03:20 is 3 * 60 + 20 = 200 s.
  const bool ended = run.RunUntil([&] { return run.Shown(kPausePanel); }, 200.0);
  ASSERT_TRUE(ended) << "not caught in " << run.now() - chaseFrom << " s; car at " << run.Where();
  ::testing::Test::RecordProperty("seconds", std::to_string(run.now() - chaseFrom));
  EXPECT_FALSE(run.Shown(kTimeUpPanel));
  // The panel alone does not tell a catch from a chase that ran out; time left on a stopped timer
  // does.
  EXPECT_GT(game::Timer::Instance->CurrentTime, 0.0f) << "caught before time-up";
  EXPECT_FALSE(game::Timer::Instance->isRunning);
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 120) << "the chase pays nothing of its own";
  // Covers the first three starters; the chase's own, last in the list, is not checked here.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(run.Shown(kStarters[i])) << kStarters[i];
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << "no error lines on the way";
}

}  // namespace
}  // namespace kb::test
