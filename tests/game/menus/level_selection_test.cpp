// The level selection screen as the scene builds it, and the day/night and career/free
// choices.
#include <gtest/gtest.h>

#include <optional>

#include "content/assets.h"
#include "content/scenes/scene_builders.h"
#include "game/menus/CareerSelection.h"
#include "game/menus/LevelSelectionButtonsHandler.h"
#include "game/menus/ModeSelection.h"
#include "menus_fixture.h"

namespace kb::game {
namespace {

using test::MenuWorld;

// Created on the first call and then shared by every test here that builds the scene, so the
// assets are not set up again each time.
content::Assets& SharedAssets() {
  static content::Assets assets;
  return assets;
}

const char* kLevels = "LevelSelectionCanvas/LevelSelection/Levels/";

// The real "LevelSelection" scene, started on its own (it then builds the objects that
// live for the whole run); the scenes it leads to are empty.
struct LevelScreen {
  // No argument leaves "UnlockedLevels" missing, as on a fresh install, which is a different case
  // from a stored 0. The settings have to be written before LoadScene, because the screen reads
  // them as it starts.
  explicit LevelScreen(std::optional<int> unlocked = std::nullopt) {
    if (unlocked) w.prefs->SetInt("UnlockedLevels", *unlocked);
    // A leftover choice other than 0 makes it visible that opening the screen resets it.
    w.prefs->SetInt("SelectedLevel", 5);  // chosen on an earlier visit
    w.engine.RegisterScene("LevelSelection", 3, [](SceneBuilder& b) {
      content::BuildLevelSelection(b, SharedAssets());
    });
    // The scenes behind the buttons need at least to exist under their names, so that a test can
    // wait for the change without building them.
    w.engine.RegisterScene("MainMenu", 1, [](SceneBuilder& b) { b.Step("empty", [] {}); });
    w.engine.RegisterScene("Gameplay", 4, [](SceneBuilder& b) { b.Step("empty", [] {}); });
    w.engine.LoadScene("LevelSelection");
    // Gives the load and the components' start a few frames before a test looks at the screen.
    w.Step(3);
  }
  // Takes the number on the tile, from 1, while the stored level counts from 0. The inner brackets
  // build a std::string first; two plain character pointers could not be added.
  GameObject& Level(int n) { return *w.engine.Find(kLevels + ("Level" + std::to_string(n))); }
  MenuWorld w;
};

TEST(LevelSelection, TheFirstUnlockedLevelsAreOpenAndTheRestLocked) {
  struct Case {
    std::optional<int> unlocked;
    // The number of open tiles is the stored count held between 1 and the 10 that exist: 0 opens
    // one and 12 opens ten.
    int open;
  } cases[] = {{std::nullopt, 1}, {0, 1}, {1, 1}, {3, 3}, {10, 10}, {12, 10}};
  for (const Case& c : cases) {
    LevelScreen s(c.unlocked);
    const std::string label = "UnlockedLevels " + std::to_string(c.unlocked.value_or(-1));
    // A missing or zero count is written back as 1. Any other value is kept as stored, so 12 stays
    // 12 although just ten tiles open.
    EXPECT_EQ(s.w.prefs->GetInt("UnlockedLevels"), c.unlocked.value_or(0) == 0 ? 1 : *c.unlocked)
        << label;
    EXPECT_EQ(s.w.prefs->GetInt("TotalLevels"), 10);
    EXPECT_EQ(s.w.prefs->GetInt("SelectedLevel", -1), 0) << "back to the first level";
    auto& handler = *s.w.engine.FindObjectOfType<LevelSelectionButtonsHandler>();
    EXPECT_EQ(handler.UnlockedLevelsCount, std::max(c.unlocked.value_or(0), 1));
    ASSERT_EQ(handler.LevelButtons.size(), 10u);
    for (int n = 1; n <= 10; ++n) {
      GameObject& level = s.Level(n);
      // Tile n belongs at index n - 1 of the handler's list; a list in another order would lock
      // the wrong tiles.
      EXPECT_EQ(handler.LevelButtons[n - 1].get(), &level);
      const bool open = n <= c.open;
      // Two things must agree on each tile: the toggle accepts input exactly when its lock is
      // hidden.
      EXPECT_EQ(level.GetComponent<Toggle>()->interactable(), open) << label << " level " << n;
      EXPECT_EQ(level.transform().Find("Lock")->gameObject().activeSelf(), !open)
          << label << " level " << n;
    }
  }
}

TEST(LevelSelection, ALockedTileHidesItsNumberAndTheCityBehindIt) {
  LevelScreen s;
  // On a fresh install only the first level is open, so the tenth is certain to be locked.
  GameObject& level = s.Level(10);
  GameObject& lock = level.transform().Find("Lock")->gameObject();
  ASSERT_TRUE(lock.activeInHierarchy());
  // The lock's shade is opaque, covers the whole tile and is drawn over its number.
  EXPECT_EQ(lock.GetComponent<Image>()->color.a, 1.0f);
  UiRect tile = level.GetComponent<RectTransform>()->screenRect();
  UiRect shade = lock.GetComponent<RectTransform>()->screenRect();
  // The four edge checks allow half a pixel, so rounding in the layout does not fail them.
  EXPECT_LE(shade.x, tile.x + 0.5f);
  EXPECT_LE(shade.y, tile.y + 0.5f);
  EXPECT_GE(shade.x + shade.width, tile.x + tile.width - 0.5f);
  EXPECT_GE(shade.y + shade.height, tile.y + tile.height - 0.5f);
  // Siblings are drawn in order, so the lock needs the higher index to cover the number.
  EXPECT_GT(lock.transform().GetSiblingIndex(), level.transform().Find("Label")->GetSiblingIndex());
}

TEST(LevelSelection, AnOpenLevelIsChosenByItsButtonALockedOneIsNot) {
  LevelScreen s(3);
  ASSERT_TRUE(s.w.ui.ClickPath(std::string(kLevels) + "Level3"));
  s.w.Step();
  // The tile marked 3 is stored as 2, counted from zero.
  EXPECT_EQ(s.w.prefs->GetInt("SelectedLevel"), 2);
  EXPECT_TRUE(s.w.ClickSounding());
  EXPECT_TRUE(s.Level(3).GetComponent<Toggle>()->isOn());
  // Choosing one tile clears the first, which the screen had preselected.
  EXPECT_FALSE(s.Level(1).GetComponent<Toggle>()->isOn());

  // The result of the click is not checked, since a locked tile need not accept it. What matters
  // is that the stored level stays 2 and the toggle stays off.
  s.w.ui.ClickPath(std::string(kLevels) + "Level4");
  s.w.Step();
  EXPECT_EQ(s.w.prefs->GetInt("SelectedLevel"), 2);
  EXPECT_FALSE(s.Level(4).GetComponent<Toggle>()->isOn());
}

TEST(LevelSelection, NextWithoutAChoiceDrivesTheFirstLevelWithAnInterstitial) {
  LevelScreen s;
  // A copy, because the counters go on changing and a reference would show the later values.
  const AdStats before = s.w.adStats();
  ASSERT_TRUE(s.w.ui.ClickPath("LevelSelectionCanvas/LevelSelection/Next"));
  s.w.Step();
  const AdStats& after = s.w.adStats();
  // Depending on whether an ad is ready, the press may show one or request one. Adding the two
  // counters accepts either, but exactly one of them.
  EXPECT_EQ(after.Shown(AdKind::Interstitial) + after.Requests(AdKind::Interstitial),
            before.Shown(AdKind::Interstitial) + before.Requests(AdKind::Interstitial) + 1);
  EXPECT_TRUE(s.w.RunUntilScene("Gameplay"));
  // The default of -1 proves that level 0 was really stored and is not just the value of a missing
  // key.
  EXPECT_EQ(s.w.prefs->GetInt("SelectedLevel", -1), 0);
}

TEST(LevelSelection, BackButtonWithAClickAndBackKeyWithoutOneBothGoToTheMainMenu) {
  {
    // Each way back gets a screen of its own in its own block, because the first one ends by
    // leaving the scene.
    LevelScreen s;
    ASSERT_TRUE(s.w.ui.ClickPath("LevelSelectionCanvas/LevelSelection/Back"));
    s.w.Step();
    EXPECT_TRUE(s.w.ClickSounding());
    EXPECT_TRUE(s.w.RunUntilScene("MainMenu"));
  }
  {
    LevelScreen s;
    const AdStats before = s.w.adStats();
    s.w.Tap("Escape");
    // The key takes the same way back as the button but without the click sound, and it requests
    // no interstitial.
    EXPECT_FALSE(s.w.ClickSounding());
    EXPECT_TRUE(s.w.RunUntilScene("MainMenu"));
    EXPECT_EQ(s.w.adStats().Requests(AdKind::Interstitial), before.Requests(AdKind::Interstitial));
  }
}

TEST(LevelSelection, AMissingLayoutIsOneErrorNotACrash) {
  MenuWorld w;
  w.MakeLoading();
  w.MakeSound();
  // The handler sits on a bare object with none of the tiles it looks for, so starting it must
  // report the problem and carry on.
  auto& h = w.engine.CreateObject("Levels").AddComponent<LevelSelectionButtonsHandler>();
  h.SelectedLevelButtonStyle = 2;
  // Capturing begins before the first frame, in which the handler starts. The second frame shows
  // that the error is not repeated.
  test::LogCapture log;
  w.Step(2);
  EXPECT_EQ(log.Errors(), 1);
}

// Mode and career panels: opening, storing the choice, closing.
TEST(ChoicePanels, StoreTheChosenNumbersAndOpenAndCloseTheirPanel) {
  MenuWorld w;
  w.MakeSound();
  auto& modePanel = w.engine.CreateObject("ModePanel");
  auto& mode = modePanel.AddComponent<ModeSelection>();
  auto& careerPanel = w.engine.CreateObject("CareerPanel");
  auto& career = careerPanel.AddComponent<CareerSelection>();
  // The panels carry their own components and are closed here, so the handlers must work when
  // called on an inactive object: the press below has to open the very panel it belongs to.
  modePanel.SetActive(false);
  careerPanel.SetActive(false);
  w.Step();

  mode.ModeButtonPressed();
  EXPECT_TRUE(modePanel.activeSelf());
  EXPECT_TRUE(w.ClickSounding());
  // Ending on 0 checks that zero is stored as a value too; read with a default of -1, a missing
  // key would not pass.
  for (int m : {1, 2, 0}) {
    mode.ModeSelected(m);
    EXPECT_EQ(w.prefs->GetInt("SelectedMode", -1), m);
  }
  mode.ModeSelected(2);
  mode.NextButtonPressed();
  EXPECT_FALSE(modePanel.activeSelf());
  EXPECT_EQ(w.prefs->GetInt("SelectedMode"), 2) << "closing keeps the choice";
  // The panel is opened again because Next has just closed it; otherwise the check after Back
  // would pass without Back doing anything.
  mode.ModeButtonPressed();
  mode.BackButtonPressed();
  EXPECT_FALSE(modePanel.activeSelf());

  career.CareerButtonPressed();
  EXPECT_TRUE(careerPanel.activeSelf());
  career.CareerSelected(1);
  // The argument is stored as it is: 1 turns free mode on and 0 turns it off again.
  EXPECT_EQ(w.prefs->GetInt("isFreeMode"), 1);
  career.CareerSelected(0);
  EXPECT_EQ(w.prefs->GetInt("isFreeMode", -1), 0);
  career.BackPressed();
  EXPECT_FALSE(careerPanel.activeSelf());
}

TEST(ChoicePanels, WorkWithoutASoundController) {
  MenuWorld w;
  auto& mode = w.engine.CreateObject("ModePanel").AddComponent<ModeSelection>();
  // No sound controller is made in this world. Capturing from before the first frame covers both
  // the start and the two presses, and the choice must still be stored.
  test::LogCapture log;
  w.Step();
  mode.ModeSelected(1);
  mode.NextButtonPressed();
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(w.prefs->GetInt("SelectedMode"), 1);
}

}  // namespace
}  // namespace kb::game
