// The free map's jobs played on the shipped driving scene, headless, with the autopilot at
// the wheel: the starters that make way for a running job and come back after it, a job
// taken again after it ended, the cutscene camera, the countdown across a pause, the chase.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "content/gameplay/hud_feedback.h"
#include "content/gameplay/speedometer.h"
#include "content/scenes/driving_run.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/Timer.h"
#include "game/missions/CollisionScript.h"
#include "game/vehicle/Autopilot.h"
#include "platform/packages/vehicle/vehicle.h"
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

/// Waits for a full-screen advert (which closes by itself headless) to go.
void AdvertsGone(DrivingRun& run) {
  run.RunUntil([&] { return !run.Shown("Adverts/Interstitial") && !run.Shown("Adverts/Video"); },
               12.0);
}

/// Presses the pause panel's resume once the interstitial the pause brought has closed.
bool Resume(DrivingRun& run) {
  AdvertsGone(run);
  return run.Click(kResume);
}

/// Puts the car into the starter at `path` and takes its offer (or lets the autopilot,
/// which takes the offer of the starter it stands in, take it first).
void Accept(DrivingRun& run, const std::string& path) {
  ASSERT_TRUE(run.PutCarIn(path)) << path;
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kJobOffer) || run.Shown(kBlackout); }, 2.0))
      << path;
  AdvertsGone(run);
  if (run.Shown(kJobOffer)) {
    ASSERT_TRUE(run.Click(kAccept)) << path;
  }
}

/// Listeners code added to the job offer's accept button (hidden or not).
int AcceptListeners(DrivingRun& run) {
  for (Button* b : run.engine().FindObjectsOfType<Button>(true))
    if (b->gameObject().name() == "AcceptButton")
      return b->onClick.listenerCount() - b->onClick.persistentListenerCount();
  return -1;
}

TEST(FreeJobStarters, AcceptingAnyJobHidesEveryOtherStarterAndTakesItsListenerWithIt) {
  for (const std::string& job : kStarters) {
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

TEST(FreeJobStarters, ACarDrivingInAt30AndBrakingASecondAfterTheOfferStopsInsideWithTheOfferUp) {
  for (const std::string& path : kStarters) {
    DrivingRun run("brake_in", {{"isFreeMode", 1}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    run.car().GetComponent<game::Autopilot>()->setEnabled(false);
    CarController& car = *run.car().GetComponent<CarController>();
    car.playerControlled = false;
    // 25 m short of the starter, heading into it at 30 km/h.
    const Transform& zone = run.Find(path)->transform();
    const Vector3 fwd = zone.forward();
    run.car().transform().SetPositionAndRotation(
        zone.position() - fwd * 25.0f + Vector3{0, content::placement::kCarHeight, 0},
        zone.rotation());
    run.car().GetComponent<Rigidbody>()->setVelocity(fwd * (30 / 3.6f));
    ASSERT_TRUE(run.RunUntil(
        [&] {
          car.input = DriverInput{};
          car.input.throttle = car.speedKmh() < 30 ? 0.5f : 0.0f;
          return run.Shown(kJobOffer);
        },
        5.0))
        << path << ": no offer; car at " << run.Where();
    EXPECT_GT(car.speedKmh(), 25.0f) << path;
    // A second to see the offer and go for the brake.
    run.Run(1.0);
    car.input = DriverInput{};
    car.input.brake = 1;
    ASSERT_TRUE(run.RunUntil([&] { return car.speedKmh() < 0.5f; }, 5.0)) << path;
    car.input = DriverInput{};
    car.input.handbrake = true;
    run.Run(1.0);
    EXPECT_TRUE(run.Shown(kJobOffer)) << path << ": the car stopped at " << run.Where();
    const Vector3 local = zone.InverseTransformPoint(run.car().transform().position());
    EXPECT_LT(std::fabs(local.z), content::placement::kStarterSize.z / 2)
        << path << ": the car at rest inside the starter";
  }
}

TEST(FreeJobStarters, TheCheckpointRunTakenTwiceIsDoneTwiceAndEveryStarterComesBackEachTime) {
  DrivingRun run("run_twice", {{"isFreeMode", 1}, {"TotalCoins", 10}});
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  run.Run(0.5);
  auto& controller = *game::GameplayController::Instance;
  for (int round = 1; round <= 2; ++round) {
    Accept(run, "Free/CheckpointsStarter");
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kPausePanel); }, 240.0))
        << "round " << round << ": " << controller.checkpointsPassed << " gates; car at "
        << run.Where();
    EXPECT_EQ(controller.checkpointsText->text, "17 / 17") << "round " << round;
    EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 10 + 2000 * round);
    for (const std::string& s : kStarters) EXPECT_TRUE(run.Shown(s)) << s << ", round " << round;
    ASSERT_TRUE(Resume(run));
    run.Run(0.5);
  }
  EXPECT_EQ(log::ErrorCount(), errorsAtStart);
}

TEST(FreeJobStarters, PickAndDropTakenAgainAfterItEndedCanBeDoneAgain) {
  DrivingRun run("pick_drop_twice", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  auto* feedback = run.engine().FindObjectOfType<content::HudFeedback>();
  ASSERT_TRUE(feedback);
  for (int round = 1; round <= 2; ++round) {
    Accept(run, "Free/PickDropStarter");
    run.Run(1.0 / 60);
    EXPECT_EQ(feedback->shownNotice(), "Job started") << "round " << round;
    run.Run(1.5);
    EXPECT_TRUE(run.Shown("GameplayCanvas/PickDropHint")) << "round " << round;
    ASSERT_TRUE(run.Shown("Free/PickDropJob/PickupStop/MapPoint")) << "round " << round;
    ASSERT_TRUE(run.PutCarIn("Free/PickDropJob/PickupStop")) << "round " << round;
    bool parked = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
          parked = parked || feedback->shownNotice() == "Parked!";
          return run.Shown("Free/PickDropJob/Destination");
        },
        15.0))
        << "round " << round << ": the passenger boards";
    EXPECT_TRUE(parked) << "round " << round << ": the full ring says so";
    run.Run(2.0);
    ASSERT_TRUE(run.Shown("Free/PickDropJob/Destination/DropoffStop/MapPoint"));
    ASSERT_TRUE(run.PutCarIn("Free/PickDropJob/Destination/DropoffStop"));
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kStarters[0]); }, 20.0))
        << "round " << round << ": the starters come back when the job ends";
    EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 30000 * round);
    for (const std::string& s : kStarters) EXPECT_TRUE(run.Shown(s)) << s << ", round " << round;
    EXPECT_FALSE(run.Shown("GameplayCanvas/PickDropHint"))
        << "round " << round << ": the way to a passenger already dropped off";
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
    ASSERT_TRUE(run.RunUntil([&] { return run.Find(s.stop) != nullptr; }, 15.0)) << s.stop;
    const float road = run.Find(s.stop)->transform().position().y;
    ASSERT_TRUE(run.PutCarIn(s.stop));
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown(s.cutscene); }, 8.0)) << s.cutscene;
    GameObject* cutscene = run.Find(s.cutscene);
    Camera* cam = cutscene->GetComponentInChildren<Camera>();
    ASSERT_TRUE(cam);
    Transform* passenger = cutscene->transform().Find("Passenger");
    ASSERT_TRUE(passenger);
    float first = -1, last = -1;
    int seen = 0, frames = 0;
    while (run.Shown(s.cutscene)) {
      const float height = cam->transform().position().y - road;
      if (first < 0) first = height;
      last = height;
      EXPECT_GT(height, 2.0f) << s.cutscene << ": never down at the road";
      if (passenger->gameObject().activeInHierarchy()) {
        // The passenger's middle, 0.9 m up, inside the picture.
        Vector3 v = cam->WorldToViewportPoint(passenger->position() + Vector3{0, 0.9f, 0});
        if (v.z > 0 && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f) ++seen;
        ++frames;
      }
      run.Run(1.0 / 60);
    }
    EXPECT_NEAR(first, 2.6f, 0.1f) << s.cutscene;
    EXPECT_NEAR(last, 2.2f, 0.1f) << s.cutscene;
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
  AdvertsGone(run);
  ASSERT_TRUE(run.Click(kPauseButton));
  const float paused = timer.CurrentTime;
  run.Run(4.0);  // the interstitial closes by itself headless
  EXPECT_EQ(timer.CurrentTime, paused);
  ASSERT_TRUE(Resume(run));
  run.Run(3.0);
  EXPECT_TRUE(timer.isRunning) << "the run still going counts on";
  EXPECT_LT(timer.CurrentTime, paused);

  // The run ends on the pause panel; resuming there leaves its countdown stopped for good.
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kPausePanel); }, 150.0)) << run.Where();
  const float left = timer.CurrentTime;
  ASSERT_TRUE(Resume(run));
  run.Run(160.0);
  EXPECT_FALSE(timer.isRunning);
  EXPECT_EQ(timer.CurrentTime, left);
  EXPECT_FALSE(run.Shown(kTimeUpPanel));
}

TEST(FreeChase, TheAutopilotCatchesTheFleeingCarBeforeTimeUpAndTheChaseEndsOnThePausePanel) {
  DrivingRun run("free_chase", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  run.Run(0.5);
  Accept(run, "Free/CarChaseStarter/Starter");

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
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(run.Shown(kStarters[i])) << kStarters[i];
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << "no error lines on the way";
}

}  // namespace
}  // namespace kb::test

namespace kb::test {
namespace {

struct AutopilotJob {
  const char* job;
  int reward;
  /// Seconds of game time it has, from the start of free drive.
  double within;
  /// How the job ends: the pause panel, or (pick-and-drop) the starters back.
  bool endsOnPause;
};

void PrintTo(const AutopilotJob& j, std::ostream* os) {
  *os << j.job;
}

class FreeJobOnAutopilot : public ::testing::TestWithParam<AutopilotJob> {};

TEST_P(FreeJobOnAutopilot, DrivesToItsStarterTakesTheOfferAndFinishesTheJob) {
  const AutopilotJob c = GetParam();
  DrivingRun run(std::string("autopilot_") + c.job, {{"isFreeMode", 1}, {"TotalCoins", 50}}, c.job);
  ASSERT_TRUE(run.started());
  const int errorsAtStart = log::ErrorCount();
  game::Timer& timer = *game::Timer::Instance;
  double takenAt = -1, timerFrom = -1;
  // Every change of the balance: coins and speed traps met on the way pay their bit.
  std::vector<int> paid;
  int balance = 50;
  const bool done = run.RunUntil(
      [&] {
        const int now = run.prefs().GetInt("TotalCoins");
        if (now != balance) paid.push_back(now - balance);
        balance = now;
        if (takenAt < 0 && run.Shown(kBlackout)) takenAt = run.now();
        if (timerFrom < 0 && timer.isRunning) timerFrom = run.now();
        if (c.endsOnPause) return run.Shown(kPausePanel);
        return !paid.empty() && paid.back() == c.reward && run.Shown(kStarters[0]);
      },
      c.within);
  ASSERT_TRUE(done) << c.job << ": taken at " << takenAt << " s; at " << run.now()
                    << " s the car is at " << run.Where();
  ::testing::Test::RecordProperty("seconds", std::to_string(run.now() - takenAt));
  EXPECT_GE(takenAt, 0) << "the offer was taken";
  // The job's own reward, once; nothing else of that size.
  EXPECT_EQ(std::count_if(paid.begin(), paid.end(), [](int p) { return p >= 1000; }),
            c.reward ? 1 : 0)
      << c.job;
  EXPECT_EQ(std::count(paid.begin(), paid.end(), c.reward), c.reward ? 1 : 0) << c.job;
  EXPECT_FALSE(run.Shown(kTimeUpPanel));
  EXPECT_FALSE(run.Shown("GameplayCanvas/FailedPanel"));
  if (timerFrom >= 0) {
    EXPECT_GT(timer.CurrentTime, 0.0f) << c.job << ": done before time-up";
  }
  EXPECT_EQ(log::ErrorCount(), errorsAtStart) << c.job << ": no error lines on the way";
}

INSTANTIATE_TEST_SUITE_P(Shipped, FreeJobOnAutopilot,
                         ::testing::Values(AutopilotJob{"checkpoints", 2000, 300, true},
                                           AutopilotJob{"pick-drop", 30000, 300, false},
                                           AutopilotJob{"chase", 0, 260, true}),
                         [](const auto& i) {
                           std::string n = i.param.job;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
}  // namespace kb::test

namespace kb::test {
namespace {

TEST(FreeMapFeatures, CoinsASpeedTrapAndAFailZoneMetOnTheShippedMap) {
  DrivingRun run("map_features", {{"isFreeMode", 1}, {"TotalCoins", 0}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  // The test drives: straight ahead at a steady throttle.
  run.car().GetComponent<game::Autopilot>()->setEnabled(false);
  CarController& car = *run.car().GetComponent<CarController>();
  car.playerControlled = false;
  auto placeAndDrive = [&](Vector3 at, float heading, float throttle) {
    run.car().GetComponent<Rigidbody>()->setVelocity(Vector3::zero());
    run.car().transform().SetPositionAndRotation(at, Quaternion::Euler(0, heading, 0));
    car.input = DriverInput{};
    car.input.throttle = throttle;
  };
  const float y = content::placement::kCarHeight;

  // Up the avenue's near lane through a row of five coins: 2 each.
  placeAndDrive({2.5f, y, 5}, 0, 0.6f);
  auto* feedback = run.engine().FindObjectOfType<content::HudFeedback>();
  ASSERT_TRUE(feedback);
  bool coinNotice = false;
  ASSERT_TRUE(run.RunUntil(
      [&] {
        coinNotice = coinNotice || feedback->shownNotice() == "+2 coins";
        return run.car().transform().position().z > 70;
      },
      20.0))
      << run.Where();
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 10);
  EXPECT_TRUE(coinNotice) << "each coin says so";
  EXPECT_EQ(game::GameplayController::Instance->coinsText->text, "10");

  // Along the south ring road flat out: five more coins, then the speed trap pays 200.
  placeAndDrive({-160, y, -302.5f}, 90, 1.0f);
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/SpeedTrapMessage"); }, 20.0))
      << run.Where();
  const Text* message = run.Find("GameplayCanvas/SpeedTrapMessage")
                            ->transform()
                            .GetChild(0)
                            .gameObject()
                            .GetComponent<Text>();
  EXPECT_EQ(message->text, "200 Coins  Rewarded");
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 10 + 10 + 200);
  // The speedometer reads the car's speed in whole km/h.
  const Text* speed = run.Find("GameplayCanvas/Hud/Speedometer/Speed")->GetComponent<Text>();
  EXPECT_EQ(speed->text, content::Speedometer::Reading(car.speedKmh()));
  EXPECT_GE(std::stoi(speed->text), 60);
  run.Run(2.0);
  EXPECT_FALSE(run.Shown("GameplayCanvas/SpeedTrapMessage"));

  // Through the 50 km/h trap rolling gently: it tells the speed it wants and pays nothing.
  placeAndDrive({-202.5f, y, -175}, 0, 0.25f);
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/SpeedTrapMessage"); }, 20.0))
      << run.Where();
  EXPECT_EQ(message->text.rfind("Required Speed: 50    Your Speed: ", 0), 0u) << message->text;
  EXPECT_EQ(run.prefs().GetInt("TotalCoins"), 220);

  // Into the park's pond: the failed panel.
  placeAndDrive({-150, y, 150}, 0, 0);
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("GameplayCanvas/FailedPanel"); }, 2.0));
}

}  // namespace
}  // namespace kb::test
