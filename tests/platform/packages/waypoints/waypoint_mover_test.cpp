// The route follower in a running scene: points in order, loops, facing, stopping for
// good, and pushing what it drives into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/packages/waypoints/waypoints.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"
#include "support/log_capture.h"

namespace kb::test {
namespace {

// Frames run at 60 a second while physics steps at 50, so the two do not line up: in some frames
// no step falls and a mover driven by the steps stands still.
constexpr float kFrame = 1 / 60.f;
// Three 20 m legs make the open route 60 m long; a loop adds the closing leg for 80 m. Each corner
// is a right angle.
const std::vector<Vector3> kSquare{{0, 1, 0}, {0, 1, 20}, {20, 1, 20}, {20, 1, 0}};

// Physics is declared before the engine, so it is destroyed after it, and the destructor shuts the
// engine down while the service still exists. No tick happens here: a test can change the points,
// loop or radius before the first tick starts the mover.
struct World {
  Physics physics;
  Engine engine;
  GameObject& car = engine.CreateObject("FleeingCar");
  WaypointMover& mover = car.AddComponent<WaypointMover>();
  World() {
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    mover.points = kSquare;
    mover.speed = 10;
    mover.turnRadius = 4;
  }
  ~World() { engine.Shutdown(); }
  void Run(float seconds) {
    // Dividing by a float 1/60 can land just under a whole number, and a plain cast would then
    // drop a frame. Rounding turns 0.5 s into 30 ticks.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
      engine.Tick(kFrame);
  }
  Vector3 pos() const { return car.transform().position(); }
};

// With 4 m corners the route is 60 - 16 + 12.57 = 56.57 m, about 5.7 s at 10 m/s. The 10 s of
// ticks therefore leave time to show that it stays at the end.
TEST(WaypointMover, DrivesAnOpenRouteThroughItsPointsInOrderAndStopsAtTheEnd) {
  World w;
  w.mover.loop = false;
  std::vector<int> targets;
  std::vector<float> closest(kSquare.size(), 1e9f);
  w.engine.Tick(kFrame);  // starts: placed at the first point
  EXPECT_EQ(w.pos(), kSquare[0]);
  Vector3 prev = w.pos();
  for (int i = 0; i < 10 * 60; ++i) {
    w.engine.Tick(kFrame);
    // Only changes of target are stored, so the list reads as the order of points however many
    // frames each leg takes.
    if (targets.empty() || targets.back() != w.mover.targetIndex())
      targets.push_back(w.mover.targetIndex());
    for (size_t p = 0; p < kSquare.size(); ++p)
      closest[p] = std::min(closest[p], Vector3::Distance(w.pos(), kSquare[p]));
    const Vector3 moved = w.pos() - prev;
    // A frame without a physics step has no direction to compare. A 0.2 m step on a 4 m arc turns
    // the car 2.9 degrees, so the chord is about 1.4 degrees off its facing, well within the 8
    // degrees that 0.99 allows.
    if (moved.magnitude() > 0.01f) {  // faces the way it goes
      EXPECT_GT(Vector3::Dot(moved.normalized(), w.car.transform().forward()), 0.99f);
    }
    prev = w.pos();
  }
  EXPECT_EQ(targets, (std::vector<int>{1, 2, 3}));
  for (float d : closest) EXPECT_LT(d, 1.7f);  // a 4 m arc passes 1.66 m inside a corner
  EXPECT_TRUE(w.mover.finished());
  EXPECT_LT(Vector3::Distance(w.pos(), kSquare[3]), 1e-4f);
  EXPECT_NEAR(w.mover.distanceTravelled(), w.mover.path().length(), 1e-3f);
}

TEST(WaypointMover, MovesAtItsSpeedInPhysicsSteps) {
  World w;
  // Without rounding, the first 20 m run straight along z, so z equals the distance travelled for
  // the whole test, which ends near 12 m.
  w.mover.turnRadius = 0;
  w.Run(1);  // 50 steps of 0.02 s
  // The tolerance is one 0.2 m step plus rounding, since a step may fall just before or after the
  // last frame.
  EXPECT_NEAR(w.mover.distanceTravelled(), 10, 0.21f);
  EXPECT_NEAR(w.pos().z, w.mover.distanceTravelled(), 1e-3f);
  w.engine.time().setTimeScale(0.2f);  // slow motion slows it in real time
  w.Run(1);
  // One real second at a time scale of 0.2 gives 0.2 s of game time, or 2 m on top of the first
  // 10.
  EXPECT_NEAR(w.mover.distanceTravelled(), 12, 0.21f);
}

TEST(WaypointMover, LoopsRoundItsRouteAgainAndAgain) {
  World w;
  const float lap = WaypointPath(kSquare, true, 4).length() / 10;  // seconds
  std::vector<int> targets;
  // A lap is 80 - 32 + 25.13 = 73.13 m, about 7.3 s. Two and a half laps end about where point 2
  // is reached, which is why the expected list closes with 2 as the target.
  for (int i = 0; i < static_cast<int>(2.5f * lap * 60); ++i) {
    w.engine.Tick(kFrame);
    if (targets.empty() || targets.back() != w.mover.targetIndex())
      targets.push_back(w.mover.targetIndex());
  }
  EXPECT_EQ(targets, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
  EXPECT_FALSE(w.mover.finished());
  const WaypointPath path(kSquare, true, 4);
  while (w.mover.distanceTravelled() < 3 * path.length()) w.engine.Tick(kFrame);
  EXPECT_LE(Vector3::Distance(w.pos(), path.At(0).position), 0.2f + 1e-3f)
      << "back at the start (within one step) after three laps";
}

TEST(WaypointMover, FollowsTransformsAsWaypoints) {
  World w;
  // The fixed points are cleared so that the transforms alone supply the route. Its two legs are
  // 7.07 m each, done in about 1.4 s of the 5 s run.
  w.mover.points.clear();
  w.mover.loop = false;
  w.mover.turnRadius = 0;
  for (int i = 0; i < 3; ++i) {
    GameObject& p = w.engine.CreateObject("Waypoint" + std::to_string(i));
    p.transform().setPosition({i * 5.0f, 0, i == 1 ? 5.0f : 0.0f});
    w.mover.waypoints.push_back(Ref<Transform>(p.transform()));
  }
  w.Run(5);
  EXPECT_TRUE(w.mover.finished());
  EXPECT_LT(Vector3::Distance(w.pos(), {10, 0, 0}), 1e-4f);
}

TEST(WaypointMover, StopIsForGood) {
  World w;
  w.Run(1);
  w.mover.Stop();
  const Vector3 stoppedAt = w.pos();
  const Quaternion facing = w.car.transform().rotation();
  w.Run(1);
  // Restart comes after Stop on purpose: a stopped mover must ignore it, so position and rotation
  // are compared exactly.
  w.mover.Restart();
  w.Run(1);
  EXPECT_TRUE(w.mover.stopped());
  EXPECT_EQ(w.pos(), stoppedAt) << "neither time nor Restart moves it again";
  EXPECT_EQ(w.car.transform().rotation(), facing);
}

// The chase's catch: stopped, a 900 kg body added in the same moment, physics takes over.
TEST(WaypointMover, ABodyAddedAtTheStopCarriesOnByPhysics) {
  World w;
  GameObject& shell = w.engine.CreateObject("Shell", &w.car.transform());
  shell.AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4});
  w.Run(1);
  w.mover.Stop();
  // The stop comes first, so the mover no longer sets the transform when the body takes over. No
  // velocity is given: the 10 m/s must come from how the child's collider was moving.
  w.car.AddComponent<Rigidbody>().setMass(900);
  const Vector3 caught = w.pos();
  w.Run(0.5f);
  EXPECT_LT(w.pos().y, caught.y - 0.5f) << "nothing under it: it falls";
  EXPECT_NEAR(w.pos().z - caught.z, 5, 1) << "at about the 10 m/s it was driving at";
}

class Bumped : public Behaviour {
  KB_BEHAVIOUR(Bumped)
 public:
  int hits = 0;
  void OnCollisionEnter(const Collision&) override { ++hits; }
};

TEST(WaypointMover, ItsCollidersPushWhatTheyDriveInto) {
  World w;
  GameObject& ground = w.engine.CreateObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().setSize({100, 1, 100});
  w.mover.points = {{0, 0.75f, 0}, {0, 0.75f, 40}};
  w.mover.loop = false;
  w.car.AddComponent<BoxCollider>().setSize({1.8f, 1.5f, 4});
  Bumped& moverSide = w.car.AddComponent<Bumped>();
  GameObject& player = w.engine.CreateObject("PlayerCar");
  player.transform().setPosition({0, 0.75f, 12});
  player.AddComponent<BoxCollider>().setSize({1.8f, 1.5f, 4});
  player.AddComponent<Rigidbody>().setMass(1400);
  Bumped& playerSide = player.AddComponent<Bumped>();
  w.Run(2);
  EXPECT_GE(moverSide.hits, 1);
  EXPECT_GE(playerSide.hits, 1);
  EXPECT_GT(player.transform().position().z, 14) << "pushed ahead of the mover";
}

TEST(WaypointMover, ARouteWithoutTwoPointsIsReportedAndTheObjectStays) {
  LogCapture log;
  {
    World w;
    w.car.transform().setPosition({3, 0, 3});
    w.mover.points = {{1, 1, 1}};
    w.Run(1);
    EXPECT_EQ(w.pos(), Vector3(3, 0, 3));
  }
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("'FleeingCar'"), std::string::npos) << log.errors[0];
}

}  // namespace
}  // namespace kb::test
