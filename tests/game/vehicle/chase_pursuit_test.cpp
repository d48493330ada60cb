// How the autopilot means to catch a chase's fleeing car: it follows a car only while the car
// is loose on its route, meets it where it can be there first, and from close by aims a
// moment ahead of it.
#include <gtest/gtest.h>

#include "game/missions/CollisionScript.h"
#include "game/vehicle/ChasePursuit.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/physics/physics.h"
#include "platform/scene/engine.h"

namespace kb::game {
namespace {

// A fleeing car on a straight open road along +X at 10 m/s, away from the world's origin.
struct ChaseWorld {
  Physics physics;
  Engine engine;
  GameObject* car = nullptr;
  WaypointMover* mover = nullptr;
  ChasePursuit chase;

  ChaseWorld() {
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    car = &engine.CreateObject("FleeingCar");
    car->AddComponent<CollisionScript>();
    mover = &car->AddComponent<WaypointMover>();
    mover->points = {{100, 0, 40}, {1100, 0, 40}};
    mover->loop = false;
    mover->speed = 10;
    engine.Tick(1 / 60.f);
  }
  ~ChaseWorld() { engine.Shutdown(); }

  Vector3 at() const { return car->transform().position(); }
};

TEST(ChasePursuit, FollowsTheCarOnlyWhileItIsLooseOnItsRoute) {
  struct Case {
    const char* what;
    void (*change)(ChaseWorld&);
    bool tracked;
  };
  const Case cases[] = {
      {"on its route", [](ChaseWorld&) {}, true},
      {"caught: a body of its own", [](ChaseWorld& w) { w.car->AddComponent<Rigidbody>(); }, false},
      {"its route stopped", [](ChaseWorld& w) { w.mover->Stop(); }, false},
      {"no chase running", [](ChaseWorld& w) { w.car->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChaseWorld w;
    ASSERT_TRUE(w.chase.Track(w.engine));
    c.change(w);
    EXPECT_EQ(w.chase.Track(w.engine), c.tracked);
  }
}

TEST(ChasePursuit, MeetsTheCarWhereItCanBeThereFirst) {
  ChaseWorld w;
  ASSERT_TRUE(w.chase.Track(w.engine));
  const Vector3 from = w.at();
  // Straight across at 15 m/s after 3 s of getting going, it catches the 10 m/s car 9 s
  // on, 90 m down the road.
  w.chase.Plan(from, nullptr);
  EXPECT_NEAR(w.chase.meet().x - from.x, 90.0f, 0.5f);
  EXPECT_NEAR(w.chase.meet().z, 40.0f, 1e-4f);
  // Where the roads there are twice as long it never gets there first: it heads for where
  // the car will be at the end of the minute it looks ahead.
  w.chase.Plan(from, [](const Vector3& a, const Vector3& b) { return 2 * (b - a).magnitude(); });
  EXPECT_NEAR(w.chase.meet().x - from.x, 600.0f, 0.5f);
}

TEST(ChasePursuit, FromCloseByItAimsAMomentAheadOfTheCar) {
  ChaseWorld w;
  ASSERT_TRUE(w.chase.Track(w.engine));
  const Vector3 car = w.at();
  EXPECT_FLOAT_EQ(w.chase.closingSpeedKmh(), 10 * 3.6f + 25);
  struct Case {
    float behind;  // metres behind the car
    float ahead;   // metres ahead of the car it steers at
    bool close;
  };
  // A tenth of a second ahead per metre between them, at most 0.6 s: at 10 m/s a metre of
  // lead per metre behind, at most 6 m; straight at it from under 30 m.
  const Case cases[] = {{5, 5, true}, {20, 6, true}, {29.9f, 6, true}, {30, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behind);
    const Vector3 from = car - Vector3(c.behind, 0, 0);
    EXPECT_NEAR(w.chase.ram(from).x - car.x, c.ahead, 1e-3f);
    EXPECT_EQ(w.chase.close(from), c.close);
  }
}

}  // namespace
}  // namespace kb::game
