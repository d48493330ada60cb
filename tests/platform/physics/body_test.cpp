// Rigid bodies: teleports, a body added at run time, kinematic bodies, bad settings.

#include "physics_fixture.h"

namespace kb::test {
namespace {

// Leaving the old place and entering the new one must each be reported once to both sides, the
// exit first.
TEST(Body, TeleportWithZeroVelocityLandsCleanlyTheSameFrame) {
  PhysicsScene s;
  s.Record(s.StaticBox("Old", {0, 0, 0}, {3, 3, 3}, true));
  s.Record(s.StaticBox("New", {50, 0, 0}, {3, 3, 3}, true));
  Rigidbody& ball = s.Ball("Ball", {0, 0, 0}, {3, 0, 1});
  s.Record(ball.gameObject());
  s.Run(0.2f);
  // Both calls matter: the move changes only the pose, and any speed left over would carry the
  // ball off the exact spot checked below.
  ball.setVelocity({0, 0, 0});
  ball.transform().SetPositionAndRotation({50, 0, 0}, Quaternion::Euler(0, 90, 0));
  // A cast in the same frame already finds it at the new place.
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({50, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &ball.gameObject());
  s.Run(0.5f);
  EXPECT_EQ(ball.transform().position(), (Vector3{50, 0, 0}));
  EXPECT_EQ(ball.velocity(), (Vector3{0, 0, 0}));
  EXPECT_EQ(s.calls,
            (std::vector<std::string>{"Old:enter:Ball", "Ball:enter:Old", "Old:exit:Ball",
                                      "Ball:exit:Old", "New:enter:Ball", "Ball:enter:New"}));
}

// Bare colliders are moved by their transform, then a rigidbody is added to the parent. It must
// take in both children, go on at their speed and keep them rigidly together.
TEST(Body, AddedAtRunTimeTakesOverMovingCollidersAsOneBody) {
  PhysicsScene s;
  s.StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 20});
  // The fleeing car: two colliders, no body, driven 10 m/s along +x by its transform.
  GameObject& car = s.Object("Fleeing", {0, 1.5f, 0});
  GameObject& cabin = s.Object("Cabin", {0, 2, 0}, &car.transform());
  GameObject& chassis = s.Object("Chassis", {0, 1.25f, 0}, &car.transform());
  s.Box(cabin, {1.5f, 0.5f, 2});
  s.Box(chassis, {1.8f, 0.5f, 4});
  for (int i = 0; i < 60; ++i) {
    car.transform().setPosition(car.transform().position() + Vector3{10.0f / 50, 0, 0});
    s.engine.Tick(1.0f / 50.0f);  // one physics step a frame: exactly 10 m/s
  }
  // Colliders without a rigidbody do not count as bodies, however they are moved.
  EXPECT_EQ(s.physics.bodyCount(), 0);

  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.setMass(900);
  // The body is created and the colliders attached during this step, so the checks on them come
  // after it.
  s.engine.Tick(1.0f / 50.0f);
  EXPECT_EQ(s.physics.bodyCount(), 1);
  EXPECT_EQ(cabin.GetComponent<Collider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(chassis.GetComponent<Collider>()->attachedRigidbody(), &rb);
  // Nothing has set a velocity: 0.2 m a step at 50 steps a second is where the 10 m/s comes from.
  EXPECT_NEAR(rb.velocity().x, 10, 0.5f);  // keeps going, does not stop dead
  const Vector3 offset = cabin.transform().position() - chassis.transform().position();
  s.Run(2.0f);
  // Dropped onto the floor and slid on, in one piece.
  EXPECT_NEAR(chassis.transform().position().y, 0.25f, 0.05f);
  // The transform alone had brought the car to x = 12, so passing 14 shows that the body went on
  // sliding.
  EXPECT_GT(car.transform().position().x, 14);
  // The offset is taken in world space, so it would change if the parts drifted apart and also if
  // the car ended up tilted.
  EXPECT_LT(
      Vector3::Distance(cabin.transform().position() - chassis.transform().position(), offset),
      1e-3f);
  EXPECT_FLOAT_EQ(rb.mass(), 900);
}

// Moving 0.1 m a tick at 50 ticks a second is 5 m/s. The body's velocity must be worked out from
// its transform, since no test line sets it, and the ball must pick that speed up.
TEST(Body, KinematicBodyFollowsItsTransformAndPushes) {
  PhysicsScene s;
  Rigidbody& ball = s.Ball("Ball", {2, 0, 0}, {0, 0, 0}, 0.5f);
  GameObject& pusher = s.StaticBox("Pusher", {0, 0, 0}, {1, 1, 1});
  Rigidbody& rb = pusher.AddComponent<Rigidbody>();
  rb.setIsKinematic(true);
  for (int i = 0; i < 50; ++i) {
    pusher.transform().setPosition({i * 0.1f, 0, 0});
    s.engine.Tick(1.0f / 50.0f);
  }
  EXPECT_GT(ball.transform().position().x, pusher.transform().position().x + 0.9f);
  EXPECT_NEAR(ball.velocity().x, 5, 1.0f);
  EXPECT_NEAR(rb.velocity().x, 5, 0.01f);
}

TEST(Body, FreezeRotationKeepsABodyUpright) {
  PhysicsScene s;
  s.StaticBox("Ramp", {0, 0, 0}, {4, 0.2f, 4}).transform().setEulerAngles({0, 0, 30});
  GameObject& crate = s.StaticBox("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = crate.AddComponent<Rigidbody>();
  // Landing on a 30 degree ramp would otherwise tip the crate over.
  rb.setFreezeRotation(true);
  s.Run(1.5f);
  EXPECT_LT(Quaternion::Angle(crate.transform().rotation(), Quaternion::identity()), 0.01f);
  EXPECT_EQ(rb.angularVelocity(), (Vector3{0, 0, 0}));
}

// Two equal boxes at y = 1 and y = -1 balance at the origin, which gives the default centre a
// known value.
TEST(Body, CentreOfMassDefaultsToTheShapesAndCanBeSet) {
  PhysicsScene s;
  GameObject& go = s.Object("Hammer", {0, 0, 0});
  s.Box(s.Object("Head", {0, 1, 0}, &go.transform()), {1, 1, 1});
  s.Box(s.Object("Grip", {0, -1, 0}, &go.transform()), {1, 1, 1});
  Rigidbody& rb = go.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  // This brings the shapes up to date without running a step, so the centre can be read while
  // nothing has moved.
  s.physics.SyncTransforms();
  EXPECT_LT(rb.centerOfMass().magnitude(), 1e-5f);
  rb.setCenterOfMass({0, 0.8f, 0});
  EXPECT_EQ(rb.centerOfMass(), (Vector3{0, 0.8f, 0}));
  go.transform().setPosition({3, 0, 0});
  s.physics.SyncTransforms();
  EXPECT_LT(Vector3::Distance(rb.worldCenterOfMass(), {3, 0.8f, 0}), 1e-5f);
  // A push through the centre of mass moves it without turning it.
  rb.AddForceAtPosition({0, 0, 100}, rb.worldCenterOfMass(), ForceMode::Impulse);
  s.Run(0.2f);
  EXPECT_LT(rb.angularVelocity().magnitude(), 1e-5f);
  // An impulse changes velocity by impulse over mass, whatever the step length. With gravity off
  // nothing else adds to it.
  EXPECT_NEAR(rb.velocity().z, 100.0f / rb.mass(), 1e-4f);
}

TEST(Body, BadSettingsAreLoggedAndKept) {
  PhysicsScene s;
  GameObject& go = s.StaticBox("Crate", {0, 0, 0}, {1, 1, 1});
  Rigidbody& rb = go.AddComponent<Rigidbody>();
  log::ResetCounts();
  rb.setMass(0);
  rb.setMass(-5);
  // NaN needs its own case because each ordered comparison with it is false, so a plain test for
  // mass <= 0 would let it through.
  rb.setMass(NAN);
  EXPECT_EQ(log::ErrorCount(), 3);
  // Each refused value leaves the default mass of 1 in place.
  EXPECT_FLOAT_EQ(rb.mass(), 1);
  s.Run(0.1f);
  EXPECT_TRUE(std::isfinite(go.transform().position().y));
}

// Four faults give four errors: an index of 7 with three vertices, two indices that make no
// triangle, a collider with no mesh, and a mesh under a rigidbody. Running several steps also
// shows that none is reported twice.
TEST(Body, BrokenMeshesAreLoggedAndLeftOut) {
  PhysicsScene s;
  log::ResetCounts();
  auto bad = std::make_shared<CollisionMesh>();
  bad->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  bad->indices = {0, 1, 7};
  s.Object("OutOfRange", {0, 0, 0}).AddComponent<MeshCollider>().setMesh(bad);
  // This is a copy, so changing its indices leaves the first collider's shared mesh as it was.
  auto odd = std::make_shared<CollisionMesh>(*bad);
  odd->indices = {0, 1};
  s.Object("NotTriangles", {0, 0, 0}).AddComponent<MeshCollider>().setMesh(odd);
  s.Object("Empty", {0, 0, 0}).AddComponent<MeshCollider>();
  // A mesh cannot ride on a body.
  GameObject& cart = s.StaticBox("Cart", {0, 5, 0}, {1, 1, 1});
  s.Ground("Wheelbarrow").transform().SetParent(&cart.transform());
  cart.AddComponent<Rigidbody>();
  s.Run(0.1f);
  EXPECT_EQ(log::ErrorCount(), 4);
  // The ray goes down through (0.2, 0.2), inside the triangle the first three vertices would form,
  // so a broken mesh left in the scene could be hit. The cart is far above the ray's start.
  EXPECT_FALSE(s.physics.Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 2.0f));
}

// No physics is registered with the engine, so the rigidbody just remembers the velocity it was
// given and the object stays put.
TEST(Body, WithoutAPhysicsServiceComponentsDoNothing) {
  Engine engine;
  GameObject& go = engine.CreateObject("Crate");
  go.AddComponent<BoxCollider>();
  Rigidbody& rb = go.AddComponent<Rigidbody>();
  rb.setVelocity({1, 0, 0});
  for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(go.transform().position(), (Vector3{0, 0, 0}));
  EXPECT_EQ(rb.velocity(), (Vector3{1, 0, 0}));
}

// The engine outlives the physics service here. There is nothing to expect: the test passes if
// destroying a collider and a body after their service has gone does not crash.
TEST(Body, ServiceMayGoBeforeItsObjects) {
  auto engine = std::make_unique<Engine>();
  {
    Physics physics;
    engine->services().physics = &physics;
    engine->AddModule(&physics);
    GameObject& go = engine->CreateObject("Crate");
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>();
    engine->Tick(1.0f / 60.0f);
    // The module is removed and the pointer cleared before the block ends, because the engine
    // would otherwise keep pointers to a destroyed object.
    engine->RemoveModule(&physics);
    engine->services().physics = nullptr;
  }
  engine->DestroyImmediate(engine->Find("Crate"));
  engine.reset();
}

}  // namespace
}  // namespace kb::test
