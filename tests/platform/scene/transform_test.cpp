// Transforms: world and local pose, Euler order, hierarchy.
#include <gtest/gtest.h>

#include "support/recorder.h"

namespace kb::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, EulerAnglesApplyZThenXThenY) {
  Engine engine;
  auto& t = engine.CreateObject("T").transform();
  t.setEulerAngles({90, 90, 0});
  // About X by 90: forward (0,0,1) tips down to (0,-1,0); about Y after that leaves it.
  ExpectNear(t.forward(), {0, -1, 0});
  // Right (1,0,0) is untouched by X, then turned by Y 90 to (0,0,-1).
  ExpectNear(t.right(), {0, 0, -1});
  ExpectNear(t.eulerAngles(), {90, 90, 0}, 1e-2f);
}

TEST(Transforms, WorldAndLocalThroughAParent) {
  Engine engine;
  auto& parent = engine.CreateObject("P").transform();
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  auto& child = engine.CreateObject("C", &parent).transform();
  child.setLocalPosition({0, 0, 2});  // two metres ahead of the parent
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  child.setPosition({10, 5, 0});
  ExpectNear(child.localPosition(), {0, 5, 0});

  // Re-parenting keeps the world pose by default.
  auto& other = engine.CreateObject("O").transform();
  other.setPosition({0, 0, -3});
  child.SetParent(&other);
  ExpectNear(child.position(), {10, 5, 0});
  ExpectNear(child.localPosition(), {10, 5, 3});
  EXPECT_EQ(parent.childCount(), 0);
  EXPECT_EQ(&other.GetChild(0), &child);
  EXPECT_THROW(other.GetChild(1), MissingReference);
}

TEST(Transforms, LookAtRotateAndTranslate) {
  Engine engine;
  auto& t = engine.CreateObject("T").transform();
  t.LookAt(Vector3{5, 0, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  t.Rotate({0, 90, 0});
  ExpectNear(t.forward(), {0, 0, -1});
  t.Translate({0, 0, 2});  // along its own forward
  ExpectNear(t.position(), {0, 0, -2});
  t.Translate({1, 0, 0}, true);
  ExpectNear(t.position(), {1, 0, -2});
}

TEST(Transforms, ParentCannotBecomeItsOwnChild) {
  LogCapture capture;
  Engine engine;
  auto& a = engine.CreateObject("A").transform();
  auto& b = engine.CreateObject("B", &a).transform();
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(Transforms, VersionChangesWhenAnAncestorMoves) {
  Engine engine;
  auto& a = engine.CreateObject("A").transform();
  auto& b = engine.CreateObject("B", &a).transform();
  uint64_t v = b.version();
  a.setPosition({1, 0, 0});
  EXPECT_NE(b.version(), v);
}

TEST(Transforms, WorldPoseFollowsEveryChangeUpTheChainAfterBeingRead) {
  // The world pose is worked out once and kept: each change above must still show below.
  Engine engine;
  auto& a = engine.CreateObject("A").transform();
  auto& b = engine.CreateObject("B", &a).transform();
  auto& c = engine.CreateObject("C", &b).transform();
  c.setLocalPosition({0, 0, 1});
  ExpectNear(c.position(), {0, 0, 1});
  ExpectNear(c.forward(), {0, 0, 1});
  a.setPosition({5, 0, 0});
  ExpectNear(c.position(), {5, 0, 1});
  a.setEulerAngles({0, 90, 0});
  ExpectNear(c.position(), {6, 0, 0});
  ExpectNear(c.forward(), {1, 0, 0});
  b.setLocalScale({2, 2, 2});
  ExpectNear(c.position(), {7, 0, 0});
  // Put under another parent without keeping the world pose: only the new chain counts.
  auto& d = engine.CreateObject("D").transform();
  d.setPosition({0, 3, 0});
  c.SetParent(&d, false);
  ExpectNear(c.position(), {0, 3, 1});
  ExpectNear(c.forward(), {0, 0, 1});
}

}  // namespace
}  // namespace kb::test

namespace kb::test {
namespace {

TEST(Transforms, ACopyKeepsItsTemplatesPoseUnlessGivenOne) {
  Engine engine;
  Template t("Parked", [](Engine& e) -> GameObject& {
    auto& car = e.CreateObject("Car");
    car.transform().SetPositionAndRotation({5, 0, -3}, Quaternion::Euler(0, 90, 0));
    return car;
  });
  GameObject& kept = engine.Instantiate(t);
  EXPECT_FLOAT_EQ(kept.transform().position().x, 5.0f);
  EXPECT_NEAR(kept.transform().forward().x, 1.0f, 1e-5f);
  GameObject& placed = engine.Instantiate(t, {1, 2, 3}, Quaternion::identity());
  EXPECT_FLOAT_EQ(placed.transform().position().z, 3.0f);
  EXPECT_NEAR(placed.transform().forward().z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace kb::test
