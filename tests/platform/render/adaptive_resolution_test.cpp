// The render scale that follows the frame time: down when frames run long, up again only
// after they have had room for a while, never outside 0.6..1.0, held at 1.0 when off.
#include "platform/render/adaptive_resolution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kb {
namespace {

/// Frames whose cost goes with the pixels: `fullCost` seconds at scale 1.
void Drive(AdaptiveResolution& a, double fullCost, int frames) {
  for (int i = 0; i < frames; ++i) {
    const double s = a.scale();
    a.AddFrame(fullCost * s * s);
  }
}

TEST(AdaptiveResolution, FollowsTheLoadWithinItsRangeWithoutPumping) {
  AdaptiveResolution a;
  a.setEnabled(true);
  Drive(a, 0.010, 300);  // well inside the 16.7 ms budget
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);

  Drive(a, 0.030, 120);  // a load spike: the frames are brought back under the budget
  EXPECT_LT(a.scale(), 0.8f);
  EXPECT_LE(0.030 * a.scale() * a.scale(), a.budget() * 1.05);

  // Steady near the budget: the scale stays put (no pumping up and down).
  const float settled = a.scale();
  float lo = settled, hi = settled;
  for (int i = 0; i < 20; ++i) {
    Drive(a, 0.030, 30);
    lo = std::min(lo, a.scale());
    hi = std::max(hi, a.scale());
  }
  EXPECT_LE(hi - lo, 0.051f);

  Drive(a, 0.100, 300);  // far too slow: never below the floor
  EXPECT_FLOAT_EQ(a.scale(), AdaptiveResolution::kMinScale);

  Drive(a, 0.008, 600);  // the spike is over: back up to full, step by step
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
}

TEST(AdaptiveResolution, JudgesOnTheMedianAndStepsDownByAVisibleAmount) {
  AdaptiveResolution a;
  a.setEnabled(true);
  // A few hitches among quick frames (loading a sound, a scene object made): no change.
  for (int w = 0; w < 4; ++w)
    for (int i = 0; i < 30; ++i) a.AddFrame(i % 10 == 0 ? 0.200 : 0.010);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  // Just over the budget: one step down, not a creep of a hundredth at a time.
  for (int i = 0; i < 30; ++i) a.AddFrame(a.budget() * 1.06);
  EXPECT_LE(a.scale(), 0.951f);
  EXPECT_GE(a.scale(), 0.949f);
}

TEST(AdaptiveResolution, GivesUpMultisamplingBeforeAnyPixels) {
  AdaptiveResolution a;
  a.setEnabled(true);
  a.setMultisampling(true);
  Drive(a, 0.030, 30);
  EXPECT_TRUE(a.multisamplingDropped());
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
}

TEST(AdaptiveResolution, OffHoldsFullResolution) {
  AdaptiveResolution a;
  Drive(a, 0.100, 300);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  a.setEnabled(true);
  Drive(a, 0.100, 60);
  EXPECT_LT(a.scale(), 1.0f);
  a.setEnabled(false);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  EXPECT_FALSE(a.multisamplingDropped());
}

}  // namespace
}  // namespace kb
