// Random ranges, tick-seeded generators and the log's error count.
#include <gtest/gtest.h>

#include <set>

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace kb {
namespace {

// Drives seeded generators and the global logger, checking range limits by drawing many values and
// log calls through a sink that collects lines.
TEST(Random, IntRangeExcludesTheTopAndFloatRangeIncludesIt) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    seen.insert(v);
    float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  // With 2000 draws over four values, a missing one means a biased range, and the fixed seed keeps
  // the result repeatable.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

int32_t FixedTick() {
  return 1234;
}

TEST(Random, GeneratorsFromTheSameTickAgree) {
  Random::SetTickSource(&FixedTick);
  Random a = Random::FromTick(), b = Random::FromTick();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
  Random::SetTickSource(nullptr);
}

TEST(Log, CountsErrorsAndSaysOnceOnlyOnce) {
  std::vector<std::string> lines;
  log::ResetCounts();
  log::SetSink([&](log::Level, const std::string& l) { lines.push_back(l); });
  log::Info("hello");
  log::Error("one");
  log::ErrorOnce("k", "two");
  log::ErrorOnce("k", "two again");
  // The sink holds a reference to the local vector, so it must go before the test returns.
  log::SetSink(nullptr);
  EXPECT_EQ(log::ErrorCount(), 2);
  // The repeated key drops "two again" from both count and sink.
  EXPECT_EQ(lines, (std::vector<std::string>{"hello", "one", "two"}));
}

}  // namespace
}  // namespace kb
