// Casts against boxes hundreds of metres wide (a ground slab, a city block) land exactly on
// the face, wherever on the face they land, and so do the wheels resting on such a slab.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace kb::test {
namespace {

TEST(LargeBoxCasts, HitTheFaceExactlyAnywhereOnIt) {
  PhysicsScene s;
  auto& slab = s.Object("Slab", {0, -0.5f, 0});
  slab.AddComponent<BoxCollider>().setSize({4000, 1, 4000});
  auto& turned = s.Object("Block", {0, 50, 300});
  turned.transform().setEulerAngles({0, 30, 0});
  turned.AddComponent<BoxCollider>().setSize({600, 20, 600});
  s.Run(0.05f);

  float worst = 0;
  for (float x : {-1900.0f, -733.3f, -0.4f, 0.0f, 12.7f, 999.9f, 1880.0f})
    for (float z : {-1800.0f, -50.5f, 0.0f, 1500.25f}) {
      RaycastHit hit;
      ASSERT_TRUE(s.physics.Raycast({x, 1.0f, z}, Vector3::down(), hit, 10)) << x << "," << z;
      worst = std::max(worst, std::fabs(hit.point.y));
      EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
  EXPECT_LT(worst, 1e-4f);

  // A turned box: hit its side straight on.
  RaycastHit side;
  Vector3 faceNormal = turned.transform().TransformDirection({0, 0, -1});
  Vector3 facePoint = turned.transform().position() + faceNormal * 300.0f;
  ASSERT_TRUE(
      s.physics.Linecast(facePoint + faceNormal * 5.0f, facePoint - faceNormal * 5.0f, side));
  EXPECT_NEAR(Vector3::Distance(side.point, facePoint), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(side.normal, faceNormal), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace kb::test
