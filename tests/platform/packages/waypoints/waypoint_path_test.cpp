// Route geometry: lengths with rounded corners, smoothness, where points count as reached.
#include "platform/packages/waypoints/waypoint_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kb::test {
namespace {

const std::vector<Vector3> kSquare{{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}};
// A right angle in radians; times the corner radius it gives the arc length, 6.28 m for a radius
// of 4.
constexpr float kQuarter = Mathf::PI / 2;

TEST(WaypointPath, LengthsWithRoundedCorners) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    bool loop;
    float radius;
    float length;
  };
  // An open square has two corners to round, a loop four, because the start is rounded as well: 80
  // - 32 + 25.13 = 73.13 m. A closing point equal to the first adds no leg, and a there-and-back
  // route keeps its full 20 m since a reversal has no corner to round.
  const Case cases[] = {
      {"open square, sharp", kSquare, false, 0, 60},
      {"loop, sharp", kSquare, true, 0, 80},
      // Each rounded right angle trades 2r of straight for a quarter circle.
      {"open, r 4", kSquare, false, 4, 60 - 2 * 8 + 2 * 4 * kQuarter},
      {"loop, r 4", kSquare, true, 4, 80 - 4 * 8 + 4 * 4 * kQuarter},
      // Legs of 4 m leave room for a 2 m radius only, whatever was asked.
      {"short legs", {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, false, 10, 8 - 4 + 2 * kQuarter},
      {"repeated and closing points",
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}, {0, 0, 0}},
       true,
       0,
       80},
      {"there and back", {{0, 0, 0}, {0, 0, 10}}, true, 3, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaypointPath path(c.points, c.loop, c.radius);
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.length(), c.length, 1e-3f);
  }
}

// Repeats count as one point, so two equal points are as empty as one, even with looping and a
// radius asked for.
TEST(WaypointPath, TooFewDistinctPointsLeaveItEmpty) {
  for (const auto& pts : {std::vector<Vector3>{}, std::vector<Vector3>{{1, 2, 3}},
                          std::vector<Vector3>{{1, 2, 3}, {1, 2, 3}}}) {
    WaypointPath path(pts, true, 5);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(path.length(), 0);
  }
}

TEST(WaypointPath, SmoothAndContinuousAroundTheLoop) {
  WaypointPath path(kSquare, true, 4);
  const float step = 0.05f;
  WaypointPath::Sample prev = path.At(0);
  // The loop starts in the middle of the rounded first corner, 4 * (1.414 - 1) = 1.66 m from the
  // point itself.
  EXPECT_NEAR(Vector3::Distance(prev.position, kSquare[0]), 4 * (std::sqrt(2.0f) - 1), 1e-3f);
  // Sampling runs up to a step past the full length, so the seam where the end meets the start is
  // checked for jumps too.
  for (float s = step; s <= path.length() + step; s += step) {
    const WaypointPath::Sample cur = path.At(s);
    EXPECT_NEAR(Vector3::Distance(cur.position, prev.position), step, 2e-3f) << "at " << s;
    // A 4 m radius turns 0.05 m of travel into 0.72 degrees.
    EXPECT_LT(Vector3::Angle(cur.direction, prev.direction), 0.8f) << "at " << s;
    EXPECT_NEAR(cur.direction.magnitude(), 1, 1e-4f);
    prev = cur;
  }
}

TEST(WaypointPath, EachPointIsReachedWhereTheRoutePassesClosest) {
  WaypointPath path(kSquare, true, 4);
  float last = 0;
  // Point 0 comes last because the loop begins there and reaches it again only after a full lap,
  // at path.length() and not at 0.
  for (int i : {1, 2, 3, 0}) {
    const float d = path.ReachDistance(i);
    EXPECT_GT(d, last);
    last = d;
    EXPECT_NEAR(Vector3::Distance(path.At(d).position, kSquare[i]), 4 * (std::sqrt(2.0f) - 1),
                1e-3f);
  }
  EXPECT_FLOAT_EQ(path.ReachDistance(0), path.length());

  // On an open route the first point is reached at 0 and the last at the full length; distances
  // outside that range are held at the two ends.
  WaypointPath open(kSquare, false, 0);
  EXPECT_EQ(open.ReachDistance(0), 0);
  EXPECT_EQ(open.ReachDistance(3), open.length());
  EXPECT_EQ(open.At(1e6f).position, kSquare[3]) << "an open route ends at its last point";
  EXPECT_EQ(open.At(-5).position, kSquare[0]);
}

}  // namespace
}  // namespace kb::test
