// Ray and line casts against layer masks (the chase camera, orbit cameras' occlusion).

#include <string>

#include "physics_fixture.h"

namespace kb::test {
namespace {

class Casts : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics::SetLayerName(8, "Cars");
    Physics::SetLayerName(9, "Props");
    // Along +z from the origin: a car at z 5 (layer Cars), a wall at z 10 (Default),
    // a trigger at z 3 (Default).
    s.StaticBox("Car", {0, 0, 5}, {2, 2, 2}).setLayer(8);
    s.StaticBox("Wall", {0, 0, 10}, {4, 4, 1});
    s.StaticBox("Zone", {0, 0, 3}, {1, 1, 1}, true);
  }
  PhysicsScene s;
};

TEST_F(Casts, RayReportsNearestHitOnTheMaskedLayers) {
  struct Case {
    const char* why;
    int mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {"everything: the car first", LayerMask::kEverything, "Car", 4},
      {"cars masked out: the wall", ~LayerMask::GetMask("Cars"), "Wall", 9.5f},
      {"only cars", LayerMask::GetMask("Cars"), "Car", 4},
      {"only props: nothing", LayerMask::GetMask("Props"), nullptr, 0},
      {"cars and default by name", LayerMask::GetMask("Cars", "Default"), "Car", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    RaycastHit hit;
    const bool got = s.physics.Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, c.mask);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(Casts, MaxDistanceAndTriggers) {
  RaycastHit hit;
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
  EXPECT_EQ(hit.collider, nullptr);
  s.physics.setQueriesHitTriggers(true);
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
}

TEST_F(Casts, LinecastBetweenTwoPoints) {
  RaycastHit hit;
  EXPECT_FALSE(s.physics.Linecast({0, 0, 0}, {0, 0, 3.5f}, hit));  // stops short of the car
  ASSERT_TRUE(s.physics.Linecast({0, 0, 0}, {0, 0, 20}, hit, ~LayerMask::GetMask("Cars")));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_FALSE(s.physics.Linecast({0, 0, 20}, {0, 0, 20}));  // zero length
  EXPECT_TRUE(s.physics.Linecast({0, 0, 20}, {0, 0, 0}));    // from behind the wall
}

TEST_F(Casts, BodyChildrenAreMaskedOneByOne) {
  // A body whose nose is on Cars and whose tail is on Default.
  GameObject& body = s.Object("Van", {5, 0, 0});
  GameObject& nose = s.Object("Nose", {5, 0, -1}, &body.transform());
  GameObject& tail = s.Object("Tail", {5, 0, 1}, &body.transform());
  nose.setLayer(8);
  s.Box(nose, {1, 1, 1});
  s.Box(tail, {1, 1, 1});
  Rigidbody& rb = body.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({5, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &nose);
  EXPECT_EQ(hit.rigidbody, &rb);
  ASSERT_TRUE(s.physics.Raycast({5, 0, -5}, {0, 0, 1}, hit, 100, ~LayerMask::GetMask("Cars")));
  EXPECT_EQ(&hit.collider->gameObject(), &tail);
}

TEST_F(Casts, SeesCollidersMovedOrAddedThisFrame) {
  GameObject& post = s.StaticBox("Post", {0, 0, 1}, {0.5f, 0.5f, 0.5f});
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &post);
  post.transform().setPosition({0, 1.5f, 1});  // up, out of the way, above the car
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Car");
  ASSERT_TRUE(s.physics.Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &post);
  post.SetActive(false);
  ASSERT_TRUE(s.physics.Raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(Casts, LayersThatHoldNothingAreSeenOnceSomethingMovesOntoThem) {
  // Nothing on Props yet: a cast there hits nothing, until a collider goes onto it, stops
  // being a trigger, or is added there.
  const int props = LayerMask::GetMask("Props");
  RaycastHit hit;
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, props));
  s.engine.Find("Wall")->setLayer(9);
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, props));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  s.engine.Find("Wall")->setLayer(31);  // the last layer there is
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, props));
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 31));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  s.engine.Find("Wall")->setLayer(0);

  GameObject& zone = *s.engine.Find("Zone");
  zone.setLayer(9);
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, props));  // a trigger
  zone.GetComponent<BoxCollider>()->setIsTrigger(false);
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, props));
  EXPECT_EQ(&hit.collider->gameObject(), &zone);

  GameObject& crate = s.Object("Crate", {0, 0, 2});
  crate.setLayer(9);
  zone.SetActive(false);
  s.Box(crate, {1, 1, 1});
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, props));
  EXPECT_EQ(&hit.collider->gameObject(), &crate);
}

TEST_F(Casts, PastABody) {
  // A van in the ray's way, with a trigger of its own on its nose: a cast past it sees
  // what lies beyond, one past nothing stops on the van.
  GameObject& van = s.Object("Van", {0, 0, 0});
  GameObject& shell = s.Object("Shell", {0, 0, 0}, &van.transform());
  GameObject& sensor = s.Object("Sensor", {0, 0, 2}, &van.transform());
  s.Box(shell, {2, 2, 3});
  s.Box(sensor, {1, 1, 1}, true);
  Rigidbody& rb = van.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  s.physics.setQueriesHitTriggers(true);
  struct Case {
    const char* why;
    const Rigidbody* past;
    const char* expected;
  };
  const Case cases[] = {
      {"past the van: the trigger on the road", &rb, "Zone"},
      {"past nothing: the van", nullptr, "Shell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.RaycastPast(c.past, {0, 0, -5}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  }
  s.physics.setQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.RaycastPast(&rb, {0, 0, -5}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.collider->gameObject().name(), "Car");
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
}

TEST_F(Casts, SeeStillCollidersMovedByAnyParentOrPutUnderAnother) {
  // A post and a sign standing under a block of the street, the street under the city.
  GameObject& city = s.Object("City", {0, 0, 0});
  GameObject& block = s.Object("Block", {0, 0, 0}, &city.transform());
  GameObject& post = s.Object("Post", {0, 5, 2}, &block.transform());
  GameObject& sign = s.Object("Sign", {0, 5, -40}, &block.transform());
  s.Box(post, {1, 1, 1});
  s.Box(sign, {1, 1, 1});
  GameObject& yard = s.Object("Yard", {20, 0, 0});
  GameObject& park = s.Object("Park", {0, 0, 60});
  GameObject& bench = s.Object("Bench", {0, 5, 62}, &park.transform());
  s.Box(bench, {1, 1, 1});
  auto hitAt = [&](const Vector3& from) -> std::string {
    RaycastHit hit;
    if (!s.physics.Raycast(from, {0, 0, 1}, hit, 10)) return "";
    return hit.collider->gameObject().name();
  };
  EXPECT_EQ(hitAt({0, 5, 0}), "Post");
  s.Run(0.1f);
  city.transform().setPosition({0, 10, 0});  // the grandparent moves
  EXPECT_EQ(hitAt({0, 5, 0}), "");
  EXPECT_EQ(hitAt({0, 15, 0}), "Post");
  post.transform().setLocalPosition({0, 5, 4});  // the post itself
  s.Run(0.1f);
  EXPECT_EQ(hitAt({0, 15, 1}), "Post");
  post.transform().SetParent(&yard.transform(), false);  // put in the yard, then the yard moves
  EXPECT_EQ(hitAt({20, 5, 0}), "Post");
  s.Run(0.1f);
  yard.transform().setPosition({30, 0, 0});
  EXPECT_EQ(hitAt({30, 5, 0}), "Post");
  EXPECT_EQ(hitAt({0, 15, -45}), "Sign");  // the sign went with the city
  // The bench, never moved, goes into the yard where it stands; then the yard moves.
  bench.transform().SetParent(&yard.transform());
  EXPECT_EQ(hitAt({0, 5, 60}), "Bench");
  s.Run(0.1f);
  yard.transform().setPosition({40, 0, 0});
  EXPECT_EQ(hitAt({0, 5, 60}), "");
  EXPECT_EQ(hitAt({10, 5, 60}), "Bench");
}

TEST_F(Casts, BadInputHitsNothing) {
  RaycastHit hit;
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
  EXPECT_FALSE(s.physics.Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, NAN, 1}, hit));
}

TEST(Layers, NamesAndMasks) {
  Physics::SetLayerName(12, "Water");
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 12);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::LayerToName(12), "Water");
  EXPECT_EQ(LayerMask::GetMask("Water", "Default"), (1 << 12) | 1);
  log::ResetCounts();
  EXPECT_EQ(LayerMask::GetMask("Nowhere"), 0);  // logged, contributes nothing
  EXPECT_EQ(log::ErrorCount(), 1);
  Physics::SetLayerName(40, "Bad");  // logged, ignored
  EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
}

}  // namespace
}  // namespace kb::test
