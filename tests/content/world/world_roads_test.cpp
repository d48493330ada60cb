// The road graph the autopilot routes on: one connected network, routes that stay on the
// roads and take the short way, lanes on the right, and the car parks joined to their
// streets.
#include <gtest/gtest.h>

#include <cmath>

#include "content/world/city_plan.h"
#include "content/world/mesh_builder.h"

namespace kb::test {
namespace {

using content::City;
using content::CityRoads;
using content::RoadGraph;

TEST(Roads, OneNetworkWithTheRingAndTheCarParks) {
  const RoadGraph& g = CityRoads();
  EXPECT_TRUE(g.Connected());
  // Grid and ring junctions, plus a middle and four kerb gaps per car park.
  EXPECT_EQ(g.nodes().size(), City().junctions.size() + City().lots.size() * 5);
  for (const auto& lot : City().lots) {
    auto p = g.Nearest(lot.centre);
    EXPECT_LT(p.distance, 0.01f) << "a lane reaches the middle of each car park";
  }
}

struct RouteCase {
  const char* what;
  Vector3 from, to;
  float minLength, maxLength;
};

class RouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, StaysOnTheRoadsAndTakesTheShortWay) {
  const RouteCase c = GetParam();
  const RoadGraph& g = CityRoads();
  std::vector<Vector3> route = g.Route(c.from, c.to);
  ASSERT_GE(route.size(), 2u);
  float len = content::PathLength(route);
  EXPECT_NEAR(len, g.RouteLength(c.from, c.to), 0.5f);
  EXPECT_GE(len, c.minLength);
  EXPECT_LE(len, c.maxLength);
  // Every metre of it on a road.
  for (size_t i = 0; i + 1 < route.size(); ++i)
    for (float t = 0; t <= 1; t += 0.1f)
      ASSERT_TRUE(g.OnRoad(Vector3::Lerp(route[i], route[i + 1], t), 0.5f)) << c.what;
  EXPECT_LT((route.front() - g.Nearest(c.from).position).magnitude(), 0.01f);
  EXPECT_LT((route.back() - g.Nearest(c.to).position).magnitude(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouteTable,
    ::testing::Values(RouteCase{"along one street", {-180, 0, 0}, {-120, 0, 0}, 59.5f, 60.5f},
                      RouteCase{"back along one street", {-120, 0, 1}, {-180, 0, -1}, 59.5f, 60.5f},
                      RouteCase{"round a corner", {0, 0, -150}, {50, 0, -100}, 99.5f, 100.5f},
                      RouteCase{"across town", {-150, 0, -200}, {150, 0, 200}, 699, 701},
                      // 10 m, a quarter circle of 80 m radius, 10 m.
                      RouteCase{
                          "round the ring's corner", {210, 0, -300}, {300, 0, -210}, 145, 146.5f},
                      RouteCase{"through the park chicane", {-100, 0, 110}, {-100, 0, 190}, 80, 90},
                      RouteCase{"into a car park", {0, 0, -170}, {-50, 0, -150}, 69.5f, 70.5f}),
    [](const auto& i) {
      std::string n = i.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Roads, LaneRouteKeepsToTheRight) {
  const RoadGraph& g = CityRoads();
  // Northbound up an avenue: the near lane is east of the centre line.
  auto north = g.LaneRoute({0, 0, -180}, {0, 0, -120}, 2.5f);
  ASSERT_GE(north.size(), 2u);
  for (const Vector3& p : north) EXPECT_NEAR(p.x, 2.5f, 0.01f);
  auto south = g.LaneRoute({0, 0, -120}, {0, 0, -180}, 2.5f);
  for (const Vector3& p : south) EXPECT_NEAR(p.x, -2.5f, 0.01f);
}

TEST(Roads, SplitKeepsTheEdgeAndItsLength) {
  RoadGraph g;
  int a = g.AddNode({0, 0, 0}), b = g.AddNode({0, 0, 100});
  int e = g.AddEdge(a, b, {{0, 0, 0}, {0, 0, 100}}, 10);
  int mid = g.SplitEdge(e, 30);
  ASSERT_EQ(g.edges().size(), 2u);
  EXPECT_FLOAT_EQ(g.edges()[e].length, 30);
  EXPECT_FLOAT_EQ(g.edges()[1].length, 70);
  EXPECT_NEAR((g.nodes()[mid].position - Vector3(0, 0, 30)).magnitude(), 0, 1e-4f);
  EXPECT_EQ(g.nodes()[mid].edges.size(), 2u);
  EXPECT_EQ(g.nodes()[b].edges.size(), 1u);
  EXPECT_NEAR(g.RouteLength({0, 0, 5}, {0, 0, 95}), 90, 1e-3f);
  EXPECT_TRUE(g.Connected());
  // A graph with nothing joining two parts finds no route between them.
  int c = g.AddNode({500, 0, 0}), d = g.AddNode({500, 0, 50});
  g.AddEdge(c, d, {}, 10);
  EXPECT_FALSE(g.Connected());
  EXPECT_TRUE(g.Route({0, 0, 5}, {500, 0, 20}).empty());
  EXPECT_FALSE(std::isfinite(g.RouteLength({0, 0, 5}, {500, 0, 20})));
}

}  // namespace
}  // namespace kb::test
