// Trigger enter and exit as the missions rely on them: checkpoints, coins, job starters.

#include <functional>

#include "physics_fixture.h"

namespace kb::test {
namespace {

// Plays short scenes around a trigger and compares the whole log of calls, so a missing, extra or
// reordered call fails the case. A row's play function fills a fresh scene, attaches recorders and
// runs frames; the recorders all write to the scene's one list, which TriggerTable then checks
// against expected. Run times are part of each case: they decide whether a moving object is still
// inside when the log is read.
struct TriggerCase {
  const char* name;
  std::function<void(PhysicsScene&)> play;
  std::vector<std::string> expected;
};

// A 2 m trigger "Zone" at the origin; "Ball" starts 3 m to its left at 5 m/s (inside
// from about 0.35 s to 0.85 s).
void ZoneAndBall(PhysicsScene& s) {
  s.Record(s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true));
  s.Record(s.Ball("Ball", {-3, 0, 0}, {5, 0, 0}).gameObject());
}

void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerTable : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerTable, CallsAsExpected) {
  PhysicsScene s;
  GetParam().play(s);
  EXPECT_EQ(s.calls, GetParam().expected);
}

const TriggerCase kCases[] = {
    {"EnterOnce",
     [](PhysicsScene& s) {
       ZoneAndBall(s);
       s.Run(0.6f);
     },
     {"Zone:enter:Ball", "Ball:enter:Zone"}},
    {"EnterThenExit",
     [](PhysicsScene& s) {
       ZoneAndBall(s);
       s.Run(1.5f);
     },
     {"Zone:enter:Ball", "Ball:enter:Zone", "Zone:exit:Ball", "Ball:exit:Zone"}},
    {"TriggerDeactivatedInsideGivesNoExit",
     [](PhysicsScene& s) {
       ZoneAndBall(s);
       s.Run(0.6f);
       // At 0.6 s the ball is at x = -3 + 5 * 0.6 = 0, in the middle of the zone. The next second
       // carries it far outside, and still no exit may be logged.
       s.engine.Find("Zone")->SetActive(false);
       s.Run(1.0f);
     },
     {"Zone:enter:Ball", "Ball:enter:Zone"}},
    {"BallDestroyedInsideGivesNoExit",
     [](PhysicsScene& s) {
       ZoneAndBall(s);
       s.Run(0.6f);
       s.engine.Destroy(s.engine.Find("Ball"));
       s.Run(1.0f);
     },
     {"Zone:enter:Ball", "Ball:enter:Zone"}},
    {"ReactivatedInsideEntersAgain",
     [](PhysicsScene& s) {
       GameObject& zone = s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
       s.Record(zone);
       s.Record(s.Ball("Ball", {0, 0, 0}, {0, 0, 0}).gameObject());
       s.Run(0.1f);
       zone.SetActive(false);
       s.Run(0.1f);
       zone.SetActive(true);
       s.Run(0.1f);
     },
     // The zone comes back registered after the ball, so the ball hears it first.
     {"Zone:enter:Ball", "Ball:enter:Zone", "Ball:enter:Zone", "Zone:enter:Ball"}},
    {"DisabledColliderInsideGivesNoExitAndEntersWhenEnabled",
     [](PhysicsScene& s) {
       s.Record(s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true));
       s.Record(s.Ball("Ball", {0, 0, 0}, {0, 0, 0}).gameObject());
       s.Run(0.1f);
       s.engine.Find("Ball")->GetComponent<SphereCollider>()->setEnabled(false);
       s.Run(0.1f);
       // The ball has not moved, so this second pair of enters comes from enabling alone. Here the
       // zone stayed registered throughout and is still called first.
       s.engine.Find("Ball")->GetComponent<SphereCollider>()->setEnabled(true);
       s.Run(0.1f);
     },
     {"Zone:enter:Ball", "Ball:enter:Zone", "Zone:enter:Ball", "Ball:enter:Zone"}},
    {"TwoCollidersOfOneBodyEnterOneAfterTheOther",
     [](PhysicsScene& s) {
       s.Record(s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true));
       GameObject& car = s.Object("Car", {-3, 0, 0});
       s.Box(s.Object("Nose", {-2.6f, 0, 0}, &car.transform()), {0.4f, 0.4f, 0.4f});
       s.Box(s.Object("Tail", {-3.6f, 0, 0}, &car.transform()), {0.4f, 0.4f, 0.4f});
       auto& rb = car.AddComponent<Rigidbody>();
       rb.setUseGravity(false);
       rb.setVelocity({5, 0, 0});
       s.Record(car);
       // The nose's front starts at x = -2.4 and reaches the zone's face at -1 after 1.4 / 5 =
       // 0.28 s, the tail's after 2.4 / 5 = 0.48 s. The nose would leave at 3.8 / 5 = 0.76 s, so a
       // longer run would add exits to the log.
       s.Run(0.7f);
     },
     // The body's object hears both of its colliders.
     {"Zone:enter:Nose", "Car:enter:Zone", "Zone:enter:Tail", "Car:enter:Zone"}},
    {"StillTriggerAndStillColliderNeverReport",
     [](PhysicsScene& s) {
       s.Record(s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true));
       // The post overlaps the zone from the start, but neither has a body or is moved, so the log
       // must stay empty.
       s.Record(s.StaticBox("Post", {0.5f, 0, 0}, {1, 1, 1}));
       s.Run(0.5f);
     },
     {}},
    {"ColliderMovedByItsTransformEnters",
     [](PhysicsScene& s) {
       s.Record(s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true));
       GameObject& mover = s.StaticBox("Mover", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
       s.Record(mover);
       for (int i = 0; i < 30; ++i) {
         // Moves 0.1 m a frame. The front face passes x = -1 at i = 18 (-1.2 + 0.25 = -0.95), and
         // the last position is -0.1, still inside, so no exit follows.
         mover.transform().setPosition({-3.0f + 0.1f * i, 0, 0});
         s.engine.Tick(1.0f / 60.0f);
       }
     },
     {"Zone:enter:Mover", "Mover:enter:Zone"}},
};

INSTANTIATE_TEST_SUITE_P(Physics, TriggerTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, DisabledBehaviourIsNotCalled) {
  PhysicsScene s;
  // Disables the recorder, not the collider: the zone still works as a trigger, and the ball's own
  // recorder must still hear it.
  s.Record(s.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true)).setEnabled(false);
  s.Record(s.Ball("Ball", {-3, 0, 0}, {5, 0, 0}).gameObject());
  s.Run(0.6f);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"Ball:enter:Zone"}));
}

}  // namespace
}  // namespace kb::test
