// Routines: resumed once per frame, waits in scaled time, stopped by deactivation.
#include <gtest/gtest.h>

#include "support/recorder.h"

namespace kb::test {
namespace {

class Counter : public Behaviour {
  KB_BEHAVIOUR(Counter)
 public:
  Routine CountFrames() {
    for (;;) {
      ++frames;
      co_await NextFrame{};
    }
  }
  Routine WaitThenMark(double seconds) {
    co_await WaitForSeconds{seconds};
    markedAt = time().time();
  }
  int frames = 0;
  float markedAt = -1;
};

TEST(Routines, ResumeOncePerFrameFromTheNextFrame) {
  Engine engine;
  auto& c = engine.CreateObject("C").AddComponent<Counter>();
  c.StartCoroutine(c.CountFrames());
  EXPECT_EQ(c.frames, 1);  // runs to its first wait at once
  Step(engine, 5);
  EXPECT_EQ(c.frames, 6);
}

TEST(Routines, WaitForSecondsUsesScaledTime) {
  Engine engine;
  auto& c = engine.CreateObject("C").AddComponent<Counter>();
  engine.time().setTimeScale(0.2f);
  c.StartCoroutine(c.WaitThenMark(0.5));
  Step(engine, 149);
  EXPECT_LT(c.markedAt, 0);
  Step(engine, 2);
  EXPECT_NEAR(c.markedAt, 0.5f, 0.004f);
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  Engine engine;
  auto& go = engine.CreateObject("C");
  auto& c = go.AddComponent<Counter>();
  c.StartCoroutine(c.CountFrames());
  Step(engine, 2);
  go.SetActive(false);
  Step(engine, 3);
  go.SetActive(true);
  Step(engine, 3);
  EXPECT_EQ(c.frames, 3);  // not resumed after deactivation, even once re-activated

  c.StartCoroutine(c.CountFrames());
  c.setEnabled(false);  // disabling the behaviour alone does not stop it
  Step(engine, 2);
  EXPECT_EQ(c.frames, 6);
  engine.Destroy(&go);
  Step(engine, 3);
  // Destroyed at the end of the first of those frames: resumed once more, then never.
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(Routines, StopOneById) {
  Engine engine;
  auto& c = engine.CreateObject("C").AddComponent<Counter>();
  int id = c.StartCoroutine(c.CountFrames());
  Step(engine, 2);
  c.StopCoroutine(id);
  Step(engine, 5);
  EXPECT_EQ(c.frames, 3);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
  LogCapture capture;
  Engine engine;
  auto& go = engine.CreateObject("C");
  auto& c = go.AddComponent<Counter>();
  go.SetActive(false);
  EXPECT_EQ(c.StartCoroutine(c.CountFrames()), 0);
  EXPECT_EQ(c.frames, 0);
  EXPECT_EQ(capture.errors.size(), 1u);
}

}  // namespace
}  // namespace kb::test
