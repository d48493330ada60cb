// Skid marks and tyre smoke of the player's car: laid while the tyres slide, in one mesh,
// capped, fading out, and gone with the car.
#include "content/car/tyre_marks.h"

#include <gtest/gtest.h>

#include "game/vehicle/TyreMarks.h"
#include "game/vehicle/TyreSmoke.h"
#include "platform/packages/vehicle/car_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"

namespace kb::test {
namespace {

struct MarksWorld : CarWorld {
  game::TyreMarks* marks = nullptr;
  game::TyreSmoke* smoke = nullptr;
  MarksWorld() {
    content::AddTyreMarks(engine, *car);
    marks = engine.Find("TyreMarks")->GetComponent<game::TyreMarks>();
    smoke = engine.Find("TyreSmoke")->GetComponent<game::TyreSmoke>();
    Run(1);
  }
  const Mesh& MarkMesh() { return *marks->gameObject().GetComponent<MeshFilter>()->mesh(); }
  /// Up to `kmh`, then standing on the brake until the car has stopped.
  void BrakeHardFrom(float kmh) {
    controller->input = {0, 1, 0, false};
    RunUntil([&] { return speedKmh() >= kmh; }, 30);
    controller->input = {0, 0, 1, false};
    RunUntil([&] { return speedKmh() < 0.5f; }, 10);
    controller->input = {};
  }
};

TEST(TyreMarks, AHardStopLaysStripsOnTheRoadInOneMeshAndSmokes) {
  MarksWorld w;
  w.controller->input = {0, 1, 0, false};
  w.RunUntil([&] { return w.speedKmh() >= 80; }, 30);
  EXPECT_EQ(w.marks->liveCount(), 0) << "tyres that grip leave no marks";
  EXPECT_EQ(w.smoke->liveCount(), 0);
  w.controller->input = {0, 0, 1, false};
  int mostPuffs = 0;
  w.RunUntil(
      [&] {
        mostPuffs = std::max(mostPuffs, w.smoke->liveCount());
        return w.speedKmh() < 0.5f;
      },
      10);
  w.controller->input = {};
  const int laid = w.marks->liveCount();
  EXPECT_GT(laid, 20);
  EXPECT_GT(mostPuffs, 3);
  const Mesh& m = w.MarkMesh();
  EXPECT_EQ(m.vertexCount(), laid * 4);
  EXPECT_EQ(m.triangleCount(), laid * 2);
  for (const Vector3& v : m.vertices()) ASSERT_NEAR(v.y, 0.08f, 0.02f) << "on the road";
  // Every piece a tyre's width across at both its ends.
  const float width = 2 * w.marks->halfWidth;
  for (int k = 0; k < laid; ++k) {
    const Vector3* q = &m.vertices()[static_cast<size_t>(k) * 4];
    ASSERT_NEAR(Vector3::Distance(q[0], q[3]), width, 0.02f) << "piece " << k;
    ASSERT_NEAR(Vector3::Distance(q[1], q[2]), width, 0.02f) << "piece " << k;
  }
  // The strips run back from the car along its path.
  EXPECT_LT(m.bounds().min.z, w.position().z - 10);
  EXPECT_LT(m.bounds().max.z, w.position().z + 2.5f);
  w.Run(2);
  EXPECT_EQ(w.marks->liveCount(), laid) << "a stopped car lays no more";
  EXPECT_EQ(w.smoke->liveCount(), 0) << "the smoke clears";
}

TEST(TyreMarks, TheOldestGoFirstPastTheCapAndEachFadesOutAtTheEndOfItsLife) {
  MarksWorld w;
  w.marks->maxPieces = 30;
  w.marks->lifetime = 6;
  w.marks->fadeTime = 2;
  w.BrakeHardFrom(100);
  ASSERT_EQ(w.marks->liveCount(), 30);
  // The ones kept are the last laid, next to where the car stopped.
  EXPECT_GT(w.MarkMesh().bounds().min.z, w.position().z - 15);
  const float freshAlpha = w.MarkMesh().colors().back().a;
  EXPECT_FLOAT_EQ(freshAlpha, w.marks->color.a);
  w.Run(4.6f);  // into the fade of the last ones
  ASSERT_GT(w.marks->liveCount(), 0);
  const float fading = w.MarkMesh().colors().back().a;
  EXPECT_LT(fading, freshAlpha * 0.8f);
  EXPECT_GT(fading, freshAlpha * 0.2f);
  w.Run(1.5f);
  EXPECT_EQ(w.marks->liveCount(), 0);
  EXPECT_EQ(w.MarkMesh().vertexCount(), 0);
}

// Smoke puffs are soft pictures on quads turned to the camera, over the road, and rise.
TEST(TyreMarks, SmokePuffsFaceTheCameraAndRise) {
  MarksWorld w;
  GameObject& cam = w.engine.CreateObject("Main Camera");
  cam.setTag("MainCamera");
  cam.AddComponent<Camera>();
  cam.transform().setPosition({8, 3, 30});
  cam.transform().LookAt({0, 0.5f, 40});
  w.smoke->lifetime = 20;  // none goes while they are watched rising
  w.controller->input = {0, 1, 0, false};
  w.RunUntil([&] { return w.speedKmh() >= 80; }, 30);
  w.controller->input = {0, 0, 1, false};
  w.RunUntil([&] { return w.smoke->liveCount() >= 8; }, 3);
  const Mesh& m = *w.smoke->gameObject().GetComponent<MeshFilter>()->mesh();
  const int n = w.smoke->liveCount();
  ASSERT_GE(n, 8);
  ASSERT_EQ(m.vertexCount(), n * 4);
  ASSERT_EQ(m.triangleCount(), n * 2);
  ASSERT_EQ(m.uv().size(), m.vertices().size());
  const Vector3 right = cam.transform().right(), up = cam.transform().up();
  auto meanHeight = [&] {
    float y = 0;
    for (const Vector3& v : m.vertices()) y += v.y;
    return y / static_cast<float>(m.vertexCount());
  };
  for (int k = 0; k < n; ++k) {
    const Vector3* q = &m.vertices()[static_cast<size_t>(k) * 4];
    const Vector2* t = &m.uv()[static_cast<size_t>(k) * 4];
    const Vector3 across = q[3] - q[0], height = q[1] - q[0];
    ASSERT_GT(across.magnitude(), 0.1f);
    EXPECT_NEAR(Vector3::Dot(across.normalized(), right), 1, 1e-3f) << "puff " << k;
    EXPECT_NEAR(Vector3::Dot(height.normalized(), up), 1, 1e-3f) << "puff " << k;
    EXPECT_NEAR((q[2] - q[1] - across).magnitude(), 0, 1e-3f) << "a square";
    // The whole picture across the quad, corner to corner.
    EXPECT_EQ(t[0], Vector2(0, 0));
    EXPECT_EQ(t[2], Vector2(1, 1));
    EXPECT_GT((q[0] + q[2]).y / 2, 0.1f) << "over the road";
  }
  // The car brought to a stop at once: no more puffs, and those in the air go up.
  w.body->setVelocity(Vector3::zero());
  w.body->setAngularVelocity(Vector3::zero());
  w.controller->input = {};
  const float low = meanHeight();
  w.Run(0.2f);
  EXPECT_GT(meanHeight(), low + 0.05f) << "smoke rises";
}

TEST(TyreMarks, TheyGoWithTheCar) {
  MarksWorld w;
  w.BrakeHardFrom(60);
  ASSERT_GT(w.marks->liveCount(), 0);
  w.engine.Destroy(w.car);
  w.Run(0.1f);
  EXPECT_EQ(w.engine.Find("TyreMarks"), nullptr);
  EXPECT_EQ(w.engine.Find("TyreSmoke"), nullptr);
}

}  // namespace
}  // namespace kb::test
