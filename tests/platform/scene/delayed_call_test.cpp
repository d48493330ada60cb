// Delayed calls by operation name: scaled time, repeating, cancelling, unknown names.
#include <gtest/gtest.h>

#include "support/recorder.h"

namespace kb::test {
namespace {

// Queues operations by name on a recorder component, steps the engine in frames of 1/60 s and
// compares counters with the game time that has passed. Pending calls belong to the engine, which
// runs, repeats or drops them as frames advance. Each test builds its own engine, so neither clock
// nor queue carries over.
struct Fixture {
  Engine engine;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  // Its initialiser uses the engine and the journal, so it must stay declared after both.
  Recorder& r = engine.CreateObject("A").AddComponent<Recorder>(journal);
};

TEST(DelayedCalls, RunAfterTheirDelayInScaledTime) {
  Fixture f;
  f.engine.time().setTimeScale(0.2f);
  f.r.Invoke("Ping", 1.0f);  // one second of game time = five real seconds at 0.2
  // 298 frames at scale 0.2 give 0.993 s of game time, just short of the delay; three more reach
  // 1.003 s.
  Step(f.engine, 60 * 5 - 2);
  EXPECT_EQ(f.r.pings, 0);
  EXPECT_TRUE(f.r.IsInvoking("Ping"));
  Step(f.engine, 3);
  EXPECT_EQ(f.r.pings, 1);
  EXPECT_FALSE(f.r.IsInvoking("Ping"));
}

TEST(DelayedCalls, RepeatingAtAPeriodUntilCancelled) {
  Fixture f;
  f.r.InvokeRepeating("Tick", 0.5f, 0.25f);
  Step(f.engine, 60);  // t = 1.0: calls at 0.5, 0.75, 1.0
  EXPECT_EQ(f.r.ticks, 3);
  f.engine.time().setTimeScale(0.2f);
  Step(f.engine, 60);  // +0.2 s of game time: no call due before 1.25
  EXPECT_EQ(f.r.ticks, 3);
  Step(f.engine, 20);  // 1.2667
  EXPECT_EQ(f.r.ticks, 4);
  f.r.CancelInvoke("Tick");
  Step(f.engine, 600);
  EXPECT_EQ(f.r.ticks, 4);
  EXPECT_FALSE(f.r.IsInvoking("Tick"));
}

TEST(DelayedCalls, CancelOneLeavesTheOthersAndCancelAllClears) {
  Fixture f;
  f.r.Invoke("Ping", 0.1f);
  f.r.InvokeRepeating("Tick", 0.1f, 0.1f);
  f.r.CancelInvoke("Ping");
  EXPECT_FALSE(f.r.IsInvoking("Ping"));
  EXPECT_TRUE(f.r.IsInvoking("Tick"));
  // 13 frames are 0.217 s, so calls fall at 0.1 and 0.2 and the next waits for 0.3.
  Step(f.engine, 13);
  EXPECT_EQ(f.r.pings, 0);
  EXPECT_EQ(f.r.ticks, 2);
  f.r.CancelInvoke();
  EXPECT_FALSE(f.r.IsInvoking());
  EXPECT_EQ(f.engine.pendingInvokeCount(), 0u);
}

TEST(DelayedCalls, RunWhileDisabledButNotAfterComponentDestroyed) {
  Fixture f;
  f.r.setEnabled(false);
  f.r.Invoke("Ping", 0.05f);
  Step(f.engine, 5);
  EXPECT_EQ(f.r.pings, 1);
  f.r.Invoke("Ping", 0.05f);
  f.engine.Destroy(&f.r);
  // The component is gone after this, so only the engine's queue may be checked, not the recorder.
  Step(f.engine, 10);
  EXPECT_EQ(f.engine.pendingInvokeCount(), 0u);
}

TEST(DelayedCalls, UnknownNameIsLoggedOnceAndIgnored) {
  LogCapture capture;
  Fixture f;
  f.r.Invoke("NoSuchOperation", 0);
  f.r.Invoke("NoSuchOperation", 0);
  f.r.InvokeRepeating("NoSuchOperation", 0, 1);
  Step(f.engine, 2);
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find("\"NoSuchOperation\""), std::string::npos);
  EXPECT_FALSE(f.r.IsInvoking("NoSuchOperation"));
}

// An operation may cancel itself or schedule another call from inside the call.
class SelfCanceller : public Behaviour {
  KB_BEHAVIOUR(SelfCanceller)
  KB_INVOCABLE(SelfCanceller, Count, Once)
 public:
  void Count() {
    // Thirty frames leave time for far more than three calls, so a final count of 3 shows that
    // cancelling from inside the call holds.
    if (++count == 3) CancelInvoke("Count");
  }
  void Once() {
    ++once;
    if (once < 3) Invoke("Once", 0);
  }
  int count = 0, once = 0;
};

TEST(DelayedCalls, OperationsMayRescheduleOrCancelThemselves) {
  Engine engine;
  auto& s = engine.CreateObject("S").AddComponent<SelfCanceller>();
  s.InvokeRepeating("Count", 0, 0.01f);
  s.Invoke("Once", 0);
  Step(engine, 30);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.once, 3);
}

}  // namespace
}  // namespace kb::test
