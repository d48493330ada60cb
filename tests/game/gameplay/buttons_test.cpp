// The driving scene's panels: level completion, pause and resume, the exit dialog.
#include <gtest/gtest.h>

#include "game/gameplay/GamePlaySceneBackHandler.h"
#include "gameplay_fixture.h"

namespace kb::game::test {
namespace {

// Completing a level raises the unlock count by one only when the zero-based selected level is the
// last one open, that is when selected + 1 equals the stored count.
TEST(LevelCompletion, UnlocksOnlyFromTheHighestLevelAndPays500) {
  struct Case {
    // With level 3 selected and 4 unlocked, 3 + 1 = 4 gives 5; replaying level 1 with 4 unlocked
    // leaves 4. A count of 0 matches no level and stays 0, and 10 goes on to 11, so the count has
    // no upper bound here.
    int selected, unlockedBefore, unlockedAfter;
  } cases[] = {{0, 1, 2}, {0, 2, 2}, {3, 4, 5}, {1, 4, 4}, {9, 10, 11}, {0, 0, 0}};
  for (auto& c : cases) {
    GameplayFixture f;
    f.prefs->SetInt("SelectedLevel", c.selected);
    f.prefs->SetInt("UnlockedLevels", c.unlockedBefore);
    f.prefs->SetInt("TotalCoins", 100);
    f.Step();
    f.timer->StartTimer(3000);
    f.buttons->GameCompleted();
    EXPECT_EQ(f.prefs->GetInt("UnlockedLevels"), c.unlockedAfter) << c.selected;
    // The 500 coins are paid in each case, replays included: 100 + 500 = 600.
    EXPECT_EQ(f.prefs->GetInt("TotalCoins"), 600);
    EXPECT_TRUE(f.buttons->gameCompleteScreen->activeSelf());
    // The remaining time is read after completion, so two more seconds without a change show that
    // completing the level stopped the countdown.
    float left = f.timer->CurrentTime;
    f.Seconds(2);
    EXPECT_EQ(f.timer->CurrentTime, left);
  }
}

TEST(PausePanel, ResumeContinuesACountdownStillRunningAndNeverOneWhoseJobEnded) {
  // In free drive as in a career level: a timed job still running counts on after the
  // pause; one that has ended (its timer stopped) or a timer never started stays still, so
  // no time-up panel can follow a finished job.
  enum Before { Running, Stopped, NeverStarted };
  struct Case {
    int freeMode;
    Before before;
    bool counts;
  } cases[] = {{0, Running, true},  {1, Running, true},       {1, Stopped, false},
               {0, Stopped, false}, {1, NeverStarted, false}, {0, NeverStarted, false}};
  for (const Case& c : cases) {
    GameplayFixture f;
    f.prefs->SetInt("isFreeMode", c.freeMode);
    f.Step();
    // A stop needs a start before it: Stopped passes through both calls, while NeverStarted skips
    // both and keeps the timer's initial state.
    if (c.before != NeverStarted) f.timer->StartTimer(3000);
    if (c.before == Stopped) f.timer->StopTimer();
    f.buttons->PauseButtonPressed();
    EXPECT_TRUE(f.buttons->gamePauseScreen->activeSelf());
    // Pausing leaves the game's time scale at 1, so the countdown has to be held by the timer
    // itself and not by frozen time.
    EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 1.0f);
    const float left = f.timer->CurrentTime;
    f.buttons->ResumeButtonPressed();
    EXPECT_FALSE(f.buttons->gamePauseScreen->activeSelf());
    // The countdown loses about 60 units a second, so 20 seconds take some 1200 of the 3000 and a
    // running timer stays well clear of time-up.
    f.Seconds(20);
    const std::string what = "free " + std::to_string(c.freeMode) + ", case " +
                             std::to_string(static_cast<int>(c.before));
    EXPECT_EQ(f.timer->isRunning, c.counts) << what;
    EXPECT_EQ(f.timer->CurrentTime < left, c.counts) << what;
    EXPECT_FALSE(f.buttons->timeUpScreen->activeSelf()) << what;
  }
}

TEST(ExitDialog, BackKeyOpensAndClosesItAndTheTimerRunsOn) {
  GameplayFixture f;
  auto& dialog = f.engine.CreateObject("Exit");
  dialog.SetActive(false);
  auto& back = f.engine.CreateObject("Back").AddComponent<GamePlaySceneBackHandler>();
  back.ExitDialogue = Ref<GameObject>(dialog);
  f.Step();
  f.timer->StartTimer(3000);
  // A scale other than 1 tells the two steps apart: opening the dialog leaves 0.2 as it is,
  // closing it sets 1.
  f.engine.time().setTimeScale(0.2f);
  f.input.KeyDown("Escape");
  f.Step();
  // The key is released for a frame so that the next KeyDown counts as a new press, which closes
  // the dialog.
  f.input.KeyUp("Escape");
  f.Step();
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 0.2f);
  EXPECT_TRUE(f.timer->isRunning);
  f.input.KeyDown("Escape");
  f.Step();
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace kb::game::test
