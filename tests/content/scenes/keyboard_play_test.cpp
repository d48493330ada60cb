// The game played without a pointer, headless, on the shipped scenes: the keys alone take a
// player from the main menu to a started career level, and in the free map a job offer is
// accepted with the gamepad's Y while the driving keys leave it alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "driving_run.h"
#include "game/vehicle/Autopilot.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"

namespace kb::test {
namespace {

// The keys a player on a laptop presses, with the time the menus take to slide in.
constexpr const char* kKeysAlone = R"(
0.0 wait-scene MainMenu
1.0 key-tap Return     # shows the focus on PLAY
1.2 key-tap Return     # PLAY: the time-of-day panel
2.0 key-tap Return     # Day
2.2 key-tap Down       # Back
2.4 key-tap Right      # Next
2.6 key-tap Return     # career or free drive
3.4 key-tap Return     # Career
3.6 key-tap Down       # Back
3.8 key-tap Right      # PLAY
4.0 key-tap Return
0.0 wait-scene LevelSelection
3.0 key-tap Return     # shows the focus on level 1
3.2 key-tap Down       # Back (the locked levels are passed over)
3.4 key-tap Right      # Next
3.6 key-tap Return
0.0 wait-scene Gameplay
3.0 key-tap Return     # OK on the objective panel
3.5 key-down Up
6.0 quit
)";

TEST(KeysAlone, TakeAPlayerFromTheMainMenuToADrivingCareerLevel) {
  AppOptions o;
  o.backend = "headless";
  o.scene = "MainMenu";
  o.memoryPrefs = true;
  o.settingsPath = ::testing::TempDir() + "kerbside_keys_no_settings.json";
  o.quiet = true;
  o.seed = 5;
  o.seconds = 120;
  o.inputText = kKeysAlone;
  content::Assets assets;
  Application app(o);
  ASSERT_TRUE(app.Start([&](Engine& e) { content::RegisterScenes(e, assets); }));
  while (app.Frame()) {
  }
  Engine& e = app.engine();
  ASSERT_EQ(e.activeSceneName(), "Gameplay");
  GameObject* car = e.FindWithTag("Player");
  ASSERT_TRUE(car);
  EXPECT_GT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 2.0f) << "driving on Up";
  EXPECT_EQ(app.Run(), 0) << "every key line carried out";
  const auto& panels = app.summary().panels;
  EXPECT_EQ(std::count(panels.begin(), panels.end(), "GameplayCanvas/ObjectivePanel"), 0);
  const auto& prefs = app.summary().prefs;
  ASSERT_TRUE(prefs.count("SelectedLevel"));
  EXPECT_EQ(std::get<int>(prefs.at("SelectedLevel")), 0);
  EXPECT_EQ(prefs.count("isFreeMode") ? std::get<int>(prefs.at("isFreeMode")) : 0, 0) << "career";
  EXPECT_EQ(app.summary().errors, 0);
}

TEST(KeysAlone, AJobOfferTakesItsOwnKeyNeverADrivingOne) {
  DrivingRun run("job_offer_keys", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  InputState& in = *run.engine().services().input;
  run.Run(0.5);
  // The player takes the offer here, not the autopilot.
  auto* autopilot = run.engine().FindObjectOfType<game::Autopilot>();
  ASSERT_TRUE(autopilot);
  autopilot->setEnabled(false);
  ASSERT_TRUE(run.PutCarIn("Free/CarChaseStarter/Starter"));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kJobOffer); }, 2.0)) << run.Where();
  auto tap = [&](const char* key) {
    in.KeyDown(key);
    run.Run(0.1);
    in.KeyUp(key);
    run.Run(0.1);
  };
  for (const char* driving : {"Space", "JoystickButton0", "Left", "Right"}) {
    tap(driving);
    ASSERT_TRUE(run.Shown(kJobOffer)) << driving << " left the offer up and unaccepted";
  }
  tap("JoystickButton3");  // the gamepad's Y
  EXPECT_TRUE(run.RunUntil([&] { return !run.Shown(kJobOffer); }, 0.5)) << "accepted";
  EXPECT_TRUE(run.Shown(kBlackout)) << "the job starts behind the blackout";
}

TEST(KeysAlone, EnterOnTheDrivingPanelsGoesOnAndNeverLeavesTheDrive) {
  DrivingRun run("panel_keys", {});
  ASSERT_TRUE(run.started());
  InputState& in = *run.engine().services().input;
  auto tap = [&](const char* key) {
    in.KeyDown(key);
    run.Run(0.1);
    in.KeyUp(key);
    run.Run(0.4);
  };
  const char* objective = "GameplayCanvas/ObjectivePanel";
  const char* exit = "GameplayCanvas/ExitDialog";
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(objective); }, 3.0));
  tap("Return");  // OK
  EXPECT_FALSE(run.Shown(objective));
  tap("Escape");
  ASSERT_TRUE(run.Shown(exit));
  tap("Return");  // the focus starts on "no"
  EXPECT_FALSE(run.Shown(exit));
  run.Run(2.0);
  EXPECT_EQ(run.engine().activeSceneName(), "Gameplay") << "still driving, not gone home";
  tap("Escape");
  ASSERT_TRUE(run.Shown(exit));
  tap("Left");  // to "yes"
  tap("JoystickButton0");
  EXPECT_TRUE(run.RunUntil([&] { return run.engine().activeSceneName() == "MainMenu"; }, 3.0))
      << "the gamepad's A pressed yes";
}

}  // namespace
}  // namespace kb::test
