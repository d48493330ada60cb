// A run's own frame figures: quantiles of the frame time, draw calls and triangles.
#include "platform/app/frame_stats.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(FrameStats, QuantilesOfWhatTheFramesTookAndDrew) {
  FrameStats s;
  EXPECT_EQ(s.FrameMs(0.5), 0);
  EXPECT_EQ(s.DrawCalls(0.5), 0);
  // 98 frames of 10 ms, one of 30 ms and one hitch of 2 s (past the histogram's end).
  for (int i = 0; i < 98; ++i) s.Add(0.010, 40 + i % 3, 60000 + i);
  s.Add(0.030, 55, 90000);
  s.Add(2.0, 44, 61000);
  EXPECT_EQ(s.frames(), 100);
  EXPECT_NEAR(s.FrameMs(0.5), 10.0, 0.02);
  EXPECT_NEAR(s.FrameMs(0.99), 30.0, 0.02);
  EXPECT_DOUBLE_EQ(s.maxFrameMs(), 2000.0);
  EXPECT_NEAR(s.FrameMs(1.0), 1000.0, 0.02);  // the hitch sits in the last bin
  EXPECT_EQ(s.DrawCalls(0.5), 41);
  EXPECT_EQ(s.DrawCalls(0.99), 44);
  EXPECT_EQ(s.maxDrawCalls(), 55);
  EXPECT_NEAR(static_cast<double>(s.Triangles(0.5)), 60049, 64);
  EXPECT_EQ(s.maxTriangles(), 90000);
}

TEST(FrameStats, ASingleFrameIsEveryQuantile) {
  FrameStats s;
  s.Add(0.0161, 12, 20);
  for (double q : {0.0, 0.5, 0.99, 1.0}) {
    EXPECT_NEAR(s.FrameMs(q), 16.1, 0.02) << q;
    EXPECT_EQ(s.DrawCalls(q), 12) << q;
    EXPECT_EQ(s.Triangles(q), 20) << q;
  }
}

}  // namespace
}  // namespace kb
