// The window's frame cap: the asked-for rate, none, or the display's refresh whenever the
// swap does not wait for it.
#include "platform/app/frame_pacer.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::duration;
using std::chrono::duration_cast;

/// Runs `frames` frames from `t` on that each take `work` seconds (swap included) and
/// returns the frames per second the pacer let through.
double Rate(FramePacer& p, Clock::time_point& t, double work, int frames) {
  const Clock::time_point begin = t;
  for (int i = 0; i < frames; ++i) {
    Clock::time_point start = t;
    Clock::time_point end = start + duration_cast<Clock::duration>(duration<double>(work));
    t = p.NextFrameAt(start, end);
    EXPECT_GE(t, end);
  }
  return frames / duration<double>(t - begin).count();
}

TEST(FramePacer, HoldsTheRateItIsGiven) {
  struct Row {
    int cap;
    bool vsync;
    int refresh;
    double work;  // seconds a frame takes, swap included
    double want;  // frames per second
  } rows[] = {
      {30, true, 60, 0.002, 30},     // an explicit cap
      {0, false, 60, 0.002, 500},    // no cap at all: as fast as the frames go
      {-1, false, 144, 0.002, 144},  // vsync off: the display's refresh
      {-1, false, 0, 0.002, 60},     // refresh unknown: 60
      {-1, true, 60, 0.002, 60},     // vsync asked for but not honoured: caught and capped
      {-1, true, 60, 1.0 / 60, 60},  // vsync honoured: nothing added
      {-1, false, 60, 0.05, 20},     // slower than the cap: never held back further
  };
  for (const Row& r : rows) {
    FramePacer p(r.cap, r.vsync, r.refresh);
    Clock::time_point t{};
    Rate(p, t, r.work, 100);  // settle (and let it watch the swap)
    EXPECT_NEAR(Rate(p, t, r.work, 300), r.want, r.want * 0.03)
        << "cap " << r.cap << " vsync " << r.vsync << " refresh " << r.refresh << " work "
        << r.work;
  }
}

TEST(FramePacer, ALongFrameDoesNotMakeTheNextOnesRush) {
  FramePacer p(60, true, 60);
  Clock::time_point start{};
  Rate(p, start, 0.002, 10);
  Clock::time_point next =
      p.NextFrameAt(start, start + duration_cast<Clock::duration>(duration<double>(0.5)));
  // The frame after a half-second hitch still waits its full period.
  Clock::time_point after = p.NextFrameAt(next, next + std::chrono::milliseconds(1));
  EXPECT_NEAR(duration<double>(after - next).count(), 1.0 / 60, 1e-3);
}

}  // namespace
}  // namespace kb
