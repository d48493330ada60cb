// Skid marks and tyre smoke of the player's car: laid while the tyres slide, in one mesh,
// capped, fading out, and gone with the car.
#include "content/car/tyre_marks.h"

#include <gtest/gtest.h>

#include "game/vehicle/TyreMarks.h"
#include "game/vehicle/TyreSmoke.h"
#include "platform/packages/vehicle/car_fixture.h"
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
