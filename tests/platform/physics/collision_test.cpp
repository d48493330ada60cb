// Collision starts: contact points, relative velocity, both sides, movers that push.

#include "physics_fixture.h"

namespace kb::test {
namespace {

TEST(Collision, LandingBoxReportsFourContactsAndItsFallSpeedToBothSides) {
  PhysicsScene s;
  Recorder& ground = s.Record(s.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}));
  GameObject& crate = s.Object("Crate", {0, 1.5f, 0});  // bottom 1 m above the floor
  s.Box(crate, {1, 1, 1});
  Rigidbody& rb = crate.AddComponent<Rigidbody>();
  rb.setMass(50);
  Recorder& mine = s.Record(crate);
  s.Run(2.0f);  // lands after ~0.45 s, then rests

  ASSERT_EQ(s.calls, (std::vector<std::string>{"Floor:hit:Crate", "Crate:hit:Floor"}));
  const float fall = std::sqrt(2 * 9.81f * 1.0f);
  const Collision& c = mine.collisions.at(0);
  EXPECT_EQ(c.contacts.size(), 4u);
  EXPECT_NEAR(c.relativeVelocity.y, fall, 0.3f);  // the floor comes up at the crate
  EXPECT_NEAR(c.relativeVelocity.x, 0, 1e-3f);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.gameObject->name(), "Floor");
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(p.point.y, 0, 0.05f);
    EXPECT_EQ(p.thisCollider, crate.GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider->gameObject().name(), "Floor");
  }
  const Collision& g = ground.collisions.at(0);
  EXPECT_EQ(g.contacts.size(), 4u);
  EXPECT_NEAR(g.relativeVelocity.y, -fall, 0.3f);
  EXPECT_NEAR(g.contacts[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(g.rigidbody, &rb);
  EXPECT_EQ(g.gameObject, &crate);
  EXPECT_NEAR(rb.velocity().magnitude(), 0, 0.05f);
}

TEST(Collision, BodyObjectHearsItsChildCollidersAndSeesItsOwnObjectAsTheOtherSide) {
  PhysicsScene s;
  s.StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& car = s.Object("Car", {0, 1, 0});
  GameObject& shell = s.Object("Shell", {0, 1, 0}, &car.transform());
  s.Box(shell, {1, 0.5f, 2});
  car.AddComponent<Rigidbody>();
  Recorder& onCar = s.Record(car);
  Recorder& onShell = s.Record(shell);
  Recorder& onFloor = s.Record(*s.engine.Find("Floor"));
  s.Run(1.0f);
  EXPECT_EQ(onCar.collisions.size(), 1u);
  EXPECT_EQ(onShell.collisions.size(), 1u);
  ASSERT_EQ(onFloor.collisions.size(), 1u);
  EXPECT_EQ(onFloor.collisions[0].collider, shell.GetComponent<Collider>());
  EXPECT_EQ(onFloor.collisions[0].gameObject, &car);
}

TEST(Collision, ColliderMovedByItsTransformPushesABodyAndBothHear) {
  PhysicsScene s;
  s.StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 10});
  GameObject& crate = s.Object("Crate", {0, 0.5f, 0});
  s.Box(crate, {1, 1, 1});
  crate.AddComponent<Rigidbody>().setMass(100);
  Recorder& onCrate = s.Record(crate);
  // A route-following car: colliders, no body, moved 8 m/s along +x by its transform.
  GameObject& mover = s.StaticBox("Mover", {-4, 0.5f, 0}, {1, 1, 1});
  Recorder& onMover = s.Record(mover);
  s.Run(0.1f);
  for (int i = 0; i < 90; ++i) {
    mover.transform().setPosition(mover.transform().position() + Vector3{8.0f / 60, 0, 0});
    s.engine.Tick(1.0f / 60.0f);
  }
  // The crate touched the floor when it settled, then the mover (and again each time the
  // floor's friction lets it fall back against the mover).
  ASSERT_GE(onCrate.collisions.size(), 2u);
  ASSERT_GE(onMover.collisions.size(), 1u);
  EXPECT_EQ(onCrate.collisions[1].gameObject, &mover);
  // The mover's speed is measured over several steps: steady although it moves per frame.
  EXPECT_NEAR(onCrate.collisions[1].relativeVelocity.x, 8, 0.05f);
  EXPECT_NEAR(onMover.collisions[0].relativeVelocity.x, -8, 0.05f);
  EXPECT_EQ(onMover.collisions[0].rigidbody, crate.GetComponent<Rigidbody>());
  // Pushed ahead of the mover, never through it.
  EXPECT_GT(crate.transform().position().x, mover.transform().position().x + 0.9f);
}

TEST(Collision, StillCollidersNeverTouchEachOther) {
  PhysicsScene s;
  s.Record(s.StaticBox("A", {0, 0, 0}, {2, 2, 2}));
  s.Record(s.StaticBox("B", {0.5f, 0, 0}, {2, 2, 2}));
  s.Run(0.5f);
  EXPECT_TRUE(s.calls.empty());
}

// A yard of crates, each resting on the floor and against its neighbours: far more
// touching pairs than the contact pools set aside room for, and every crate still stands.
TEST(Collision, MoreTouchingPairsThanThePoolsHoldAllStillCollide) {
  PhysicsScene s;
  s.StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 200});
  std::vector<Rigidbody*> crates;
  for (int x = 0; x < 24; ++x)
    for (int z = 0; z < 24; ++z) {
      GameObject& crate = s.Object("Crate", {x * 1.0f, 0.6f, z * 1.0f});
      s.Box(crate, {1, 1, 1});
      crates.push_back(&crate.AddComponent<Rigidbody>());
    }
  s.Run(1.5f);
  int fallen = 0;
  for (Rigidbody* rb : crates)
    if (rb->transform().position().y < 0.4f) ++fallen;
  EXPECT_EQ(fallen, 0) << "of " << crates.size() << " crates";
}

}  // namespace
}  // namespace kb::test
