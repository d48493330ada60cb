// The city environment: ground under every road, kerbs and blocks raised above it, walls
// round the map, a collider count in the hundreds, geometry merged by the renderer, and
// building and lamp materials that light up at night.
#include <gtest/gtest.h>

#include <set>

#include "content/world/city_plan.h"
#include "content/world/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "world_fixture.h"

namespace kb::test {
namespace {

using content::CityModel;
using content::CityRoads;
using content::RoadGraph;

class Environment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { world_ = new CityWorld(); }
  static void TearDownTestSuite() {
    delete world_;
    world_ = nullptr;
  }
  static CityWorld* world_;
};
CityWorld* Environment::world_ = nullptr;

TEST_F(Environment, EveryLaneHasGroundUnderItAtRoadLevel) {
  CityWorld& w = *world_;
  const RoadGraph& roads = CityRoads();
  int samples = 0;
  for (size_t ei = 0; ei < roads.edges().size(); ++ei) {
    const RoadGraph::Edge& e = roads.edges()[ei];
    for (float s = 0; s <= e.length; s += 7.0f) {
      Vector3 dir;
      Vector3 p = roads.PointOn(static_cast<int>(ei), s, &dir);
      for (float lane : {-2.5f, 0.0f, 2.5f}) {
        Vector3 q = p + content::RightOf(dir) * lane;
        float y = w.GroundAt(q.x, q.z);
        ASSERT_NEAR(y, CityModel::kRoadSurface, 0.02f)
            << "edge " << ei << " at " << s << " m, lane " << lane << ": (" << q.x << ", " << q.z
            << ")";
        ++samples;
      }
    }
  }
  EXPECT_GT(samples, 1000);
}

TEST_F(Environment, PavementsAndBlocksStandOnKerbs) {
  CityWorld& w = *world_;
  // Beside an avenue: the pavement, then the block behind it.
  EXPECT_NEAR(w.GroundAt(-200 + 6.5f, -50), content::city::kKerbHeight, 0.01f);
  // Downtown plaza corner (trees stand a little further in).
  EXPECT_NEAR(w.GroundAt(-100 + 9.0f, -100 + 9.0f), content::city::kBlockHeight, 0.01f);
  // A junction's pavement corner.
  EXPECT_NEAR(w.GroundAt(100 + 6.5f, 100 + 6.5f), content::city::kKerbHeight, 0.01f);
  // Open land between the ring road and the wall.
  EXPECT_NEAR(w.GroundAt(340, 10), CityModel::kRoadSurface, 0.01f);
}

TEST_F(Environment, WallsKeepTheCarInTheMap) {
  CityWorld& w = *world_;
  const float b = content::city::kBoundary;
  struct Case {
    Vector3 from, dir;
  } cases[] = {
      {{345, 1, 0}, {1, 0, 0}},     {{-345, 1, 40}, {-1, 0, 0}}, {{20, 1, 345}, {0, 0, 1}},
      {{-60, 1, -345}, {0, 0, -1}}, {{330, 1, 330}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // High enough to pass over the low wall a car would see: the solid box is taller.
    Vector3 from = c.from + Vector3(0, 3.5f, 0);
    ASSERT_TRUE(w.physics.Raycast(from, c.dir, hit, 200)) << from.x << "," << from.z;
    EXPECT_LE(std::max(std::fabs(hit.point.x), std::fabs(hit.point.z)), b + 1.0f);
  }
}

TEST_F(Environment, ColliderCountStaysInTheHundreds) {
  CityWorld& w = *world_;
  w.physics.SyncTransforms();
  int n = w.physics.colliderCount();
  EXPECT_GE(n, 100);
  EXPECT_LE(n, 1500);
}

TEST_F(Environment, StaticGeometryIsMergedAndLitAtNight) {
  CityWorld& w = *world_;
  EXPECT_GT(w.renderer.staticBatchCount(), 10u);
  const content::NightSwitch& night = w.art->nightSwitch();
  ASSERT_FALSE(night.materials.empty());
  ASSERT_EQ(night.day.size(), night.materials.size());
  ASSERT_EQ(night.night.size(), night.materials.size());
  std::set<const Material*> switched;
  for (size_t i = 0; i < night.materials.size(); ++i) {
    const std::string& name = night.materials[i]->name();
    EXPECT_TRUE(name.find("Building") != std::string::npos ||
                name.find("Lamp") != std::string::npos)
        << name;
    EXPECT_NE(night.day[i], night.night[i]);
    EXPECT_EQ(night.materials[i]->GetTexture("_EmissionMap"), night.day[i]) << name;
    switched.insert(night.materials[i].get());
  }
  // Every building front in the city is one of the switched materials.
  int buildings = 0;
  for (MeshRenderer* r : w.environment->GetComponentsInChildren<MeshRenderer>(true))
    for (const auto& m : r->sharedMaterials())
      if (m->name().find("Building") != std::string::npos) {
        ++buildings;
        EXPECT_TRUE(switched.count(m.get())) << m->name();
      }
  EXPECT_GT(buildings, 20);
  w.art->SetNight(true);
  for (size_t i = 0; i < night.materials.size(); ++i)
    EXPECT_EQ(night.materials[i]->GetTexture("_EmissionMap"), night.night[i]);
  w.art->SetNight(false);
}

}  // namespace
}  // namespace kb::test
