// Collider shapes come out the size the scene data asks for: size, radius, height,
// direction, centre and the object's scale.

#include <functional>

#include "physics_fixture.h"

namespace kb::test {
namespace {

// Builds a collider on an object at the origin and measures it with two rays, one from above and
// one from +x, so a wrong size, centre, direction or scale shows as a wrong hit point. ShapeTable
// does this for the rows of kShapes, calling build before it casts. The separate tests change a
// finished collider and feed setters values they must refuse. No frame runs between a change and
// the next cast, so queries have to see new shapes at once.
struct ShapeCase {
  const char* name;
  std::function<void(PhysicsScene&, GameObject&)> build;
  float top;   // highest point above the object's origin (ray straight down at x = z = 0)
  float side;  // farthest point along +x at the height of the origin
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; without it a failing row is printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTable, MeasuresAsBuilt) {
  PhysicsScene s;
  GameObject& go = s.Object("Shape", {0, 0, 0});
  GetParam().build(s, go);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, GetParam().top, 2e-3f);
  ASSERT_TRUE(s.physics.Raycast({20, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, GetParam().side, 2e-3f);
}

const ShapeCase kShapes[] = {
    {"Box",
     [](PhysicsScene& s, GameObject& g) {
       s.Box(g, {3, 1, 4});
     },
     0.5f, 1.5f},
    {"BoxOnScaledObject",
     [](PhysicsScene& s, GameObject& g) {
       g.transform().setLocalScale({2, 3, 1});
       s.Box(g, {1, 1, 1});
     },
     1.5f, 1.0f},
    {"BoxWithCentre",
     [](PhysicsScene& s, GameObject& g) {
       s.Box(g, {1, 1, 1}).setCenter({0.5f, 0.25f, 0});
     },
     0.75f, 1.0f},
    {"BoxTurned",
     [](PhysicsScene& s, GameObject& g) {
       // The quarter turn about y lays the 4 m side along x, so side is 4 / 2 = 2 instead of 0.5.
       g.transform().setEulerAngles({0, 90, 0});
       s.Box(g, {1, 1, 4});
     },
     0.5f, 2.0f},
    {"Sphere",
     [](PhysicsScene&, GameObject& g) { g.AddComponent<SphereCollider>().setRadius(0.8f); }, 0.8f,
     0.8f},
    {"SphereTakesTheLargestScale",
     [](PhysicsScene&, GameObject& g) {
       // The largest axis scale applies all round: the default radius 0.5 * 3 = 1.5, sideways too,
       // although x is scaled by 1.
       g.transform().setLocalScale({1, 3, 1});
       g.AddComponent<SphereCollider>();
     },
     1.5f, 1.5f},
    {"CapsuleUpright",
     [](PhysicsScene&, GameObject& g) {
       auto& c = g.AddComponent<CapsuleCollider>();
       c.setRadius(0.5f);
       c.setHeight(3);
     },
     1.5f, 0.5f},
    {"CapsuleAlongX",
     [](PhysicsScene&, GameObject& g) {
       auto& c = g.AddComponent<CapsuleCollider>();
       // The height includes the round ends, so the reach along x is 3 / 2 = 1.5; top comes from
       // the default radius, 0.5.
       c.setHeight(3);
       c.setDirection(0);
     },
     0.5f, 1.5f},
    {"CapsuleShorterThanItsWidthIsABall",
     [](PhysicsScene&, GameObject& g) {
       auto& c = g.AddComponent<CapsuleCollider>();
       // The two round ends alone need 2 * 0.6 = 1.2 m, so the radius decides and this height has
       // no effect.
       c.setRadius(0.6f);
       c.setHeight(0.5f);
     },
     0.6f, 0.6f},
    {"MeshOnScaledObject",
     [](PhysicsScene&, GameObject& g) {
       auto mesh = std::make_shared<CollisionMesh>();
       // A tent: two slopes meeting at a ridge 1 m up, 1 m either side.
       mesh->vertices = {{-1, 0, -1}, {-1, 0, 1}, {0, 1, -1}, {0, 1, 1}, {1, 0, -1}, {1, 0, 1}};
       mesh->indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
       g.transform().setLocalScale({2, 1.5f, 1});
       g.AddComponent<MeshCollider>().setMesh(mesh);
     },
     1.5f, 2.0f},
};

INSTANTIATE_TEST_SUITE_P(Physics, ShapeTable, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shape, ResizingAndTurningIntoATriggerTakeEffect) {
  PhysicsScene s;
  GameObject& go = s.Object("Gate", {0, 0, 0});
  BoxCollider& box = s.Box(go, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  box.setSize({1, 4, 1});
  ASSERT_TRUE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
  go.transform().setLocalScale({1, 0.5f, 1});
  ASSERT_TRUE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  box.setIsTrigger(true);
  EXPECT_FALSE(s.physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  // A ball rolling through now only enters.
  s.Record(go);
  // The gate reaches 0.5 m either side and the ball's radius is 0.25, so they touch from x = -0.75
  // to 0.75: about 0.38 s to 0.63 s, well within the second that is run.
  s.Ball("Ball", {-3, 0, 0}, {6, 0, 0});
  s.Run(1.0f);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"Gate:enter:Ball", "Gate:exit:Ball"}));
}

TEST(Shape, BadSizesAreLoggedAndKept) {
  PhysicsScene s;
  GameObject& go = s.Object("Thing", {0, 0, 0});
  log::ResetCounts();
  auto& sphere = go.AddComponent<SphereCollider>();
  sphere.setRadius(-1);
  auto& capsule = s.Object("Pill", {5, 0, 0}).AddComponent<CapsuleCollider>();
  capsule.setDirection(3);
  capsule.setHeight(NAN);
  s.Object("Crate", {9, 0, 0}).AddComponent<BoxCollider>().setSize({1, INFINITY, 1});
  // One error for each refused value: radius, direction, height and box size. The checks below
  // expect the defaults to have survived.
  EXPECT_EQ(log::ErrorCount(), 4);
  EXPECT_FLOAT_EQ(sphere.radius(), 0.5f);
  EXPECT_EQ(capsule.direction(), 1);
  EXPECT_FLOAT_EQ(capsule.height(), 2);
}

}  // namespace
}  // namespace kb::test
