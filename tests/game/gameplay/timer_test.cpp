// The level countdown: its display, pause and resume, the hurry warning, time-up.
#include <gtest/gtest.h>

#include "gameplay_fixture.h"

namespace kb::game::test {
namespace {

TEST(TimerDisplay, UnitsReadAsSecondsShowHoursAndMinutes) {
  struct Case {
    float units;
    const char* text;
  } cases[] = {{9000, "02:30"},  {700, "00:11"},   {0, "00:00"},     {-6, "00:00"},
               {12000, "03:20"}, {86400, "00:00"}, {90000, "01:00"}, {59.9f, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(Timer::Format(c.units), c.text) << c.units;
}

TEST(TimerRun, CountsDownAndEndsInTimeUpAfter150Seconds) {
  GameplayFixture f;
  f.Step();
  f.timer->StartTimer(9000);
  EXPECT_EQ(f.shown(), "02:30");
  f.Seconds(149.5f);
  EXPECT_FALSE(f.buttons->timeUpScreen->activeSelf());
  f.Seconds(1.0f);
  EXPECT_TRUE(f.buttons->timeUpScreen->activeSelf());
  EXPECT_FALSE(f.timer->isRunning);
  EXPECT_LE(f.timer->CurrentTime, 0.0f);
  EXPECT_GT(f.timer->CurrentTime, -7.01f);
  float at = f.timer->CurrentTime;
  f.Seconds(2);
  EXPECT_EQ(f.timer->CurrentTime, at);  // no tick after the end
}

TEST(TimerRun, PauseKeepsTheRemainingTimeAndResumeContinues) {
  GameplayFixture f;
  f.Step();
  f.timer->StartTimer(5000);
  f.timer->PauseTimer();
  f.Seconds(10);
  EXPECT_FLOAT_EQ(f.timer->CurrentTime, 5000);
  f.timer->PauseTimer();  // paused twice: nothing changes
  f.timer->ResumeTimer();
  f.timer->ResumeTimer();  // running: nothing changes
  f.Seconds(1.0f);
  EXPECT_NEAR(f.timer->CurrentTime, 5000 - 56, 7.01f);
}

TEST(TimerRun, SlowMotionStretchesTheCountdown) {
  GameplayFixture f;
  f.Step();
  f.timer->StartTimer(600);
  f.engine.time().setTimeScale(0.2f);
  f.Seconds(5);  // one second of game time
  EXPECT_NEAR(f.timer->CurrentTime, 540, 7.01f);
}

TEST(TimerHurry, HeldBackForTheFirstFiveSecondsThenShownForFive) {
  {
    GameplayFixture f;
    f.Step();
    f.timer->StartTimer(690);
    f.Step(10);
    EXPECT_FALSE(f.hurry->activeSelf());
  }
  GameplayFixture f;
  f.Seconds(5.5f);
  f.timer->StartTimer(690);
  f.timer->PauseTimer();  // held inside the window
  f.Step();
  EXPECT_TRUE(f.hurry->activeSelf());
  f.Seconds(4.9f);
  EXPECT_TRUE(f.hurry->activeSelf());
  // HideHurry after five seconds, and the next frame finds the time still in the window.
  f.Seconds(0.2f);
  EXPECT_TRUE(f.hurry->activeSelf());
  EXPECT_TRUE(f.timer->isHurry);
  f.timer->StartTimer(5000);
  f.Step();
  EXPECT_FALSE(f.hurry->activeSelf());
}

TEST(TimerRun, ANeverStartedTimerHasNothingToResume) {
  GameplayFixture f;
  f.Step();
  f.timer->ResumeTimer();  // an untimed level's objective OK
  f.Seconds(3);
  EXPECT_FALSE(f.buttons->timeUpScreen->activeSelf());
  EXPECT_FLOAT_EQ(f.timer->CurrentTime, 0);
}

TEST(TimerRun, AStoppedCountdownHasEndedUntilTheNextStart) {
  GameplayFixture f;
  f.Step();
  f.timer->StartTimer(3000);
  f.Seconds(1);
  f.timer->StopTimer();  // its job is done
  const float left = f.timer->CurrentTime;
  EXPECT_FALSE(f.timer->isRunning);
  EXPECT_TRUE(f.timer->hasEnded());
  f.timer->ResumeTimer();
  f.Seconds(2);
  EXPECT_EQ(f.timer->CurrentTime, left) << "an ended countdown is not resumed";
  f.timer->StartTimer(500);
  EXPECT_FALSE(f.timer->hasEnded());
  f.Seconds(1);
  EXPECT_LT(f.timer->CurrentTime, 500);
}

}  // namespace
}  // namespace kb::game::test
