// A player's way through the menus, through the real scenes and widgets by their UI paths:
// the splash, the main menu, the day/night and career choices, Play, the level selection
// of a fresh install, Next, the driving scene; then home to the menu with the music still on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "content/assets.h"
#include "content/scenes.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/SoundAndMusicController.h"
#include "menus_fixture.h"
#include "platform/anim/anim_system.h"
#include "platform/packages/ads/ads.h"
#include "platform/physics/physics.h"
#include "support/temp_dir.h"

namespace kb::game {
namespace {

struct Player : ::testing::Test {
  Player() {
    // Full-screen adverts close by themselves after a moment, as in any run without a window.
    world.settings.headlessAdCloseSeconds = 0.5f;
    Services& s = world.engine.services();
    s.physics = &physics;
    s.anim = &anim;
    world.engine.AddModule(&physics);
    world.engine.AddModule(&anim);
    content::RegisterScenes(world.engine, assets);
    world.engine.LoadScene("Splash");
  }
  ~Player() override { world.engine.Shutdown(); }

  bool LoadingShown() const { return LoadingManager::Instance->loadingScreen->activeSelf(); }
  /// Waits for a scene to arrive and hide the loading screen, and for any full-screen
  /// advert to close.
  void Arrive(const std::string& scene) {
    ASSERT_TRUE(world.RunUntilScene(scene, 600)) << scene;
    for (int i = 0; i < 300 && (LoadingShown() || FullScreenAdvertUp()); ++i) world.Step();
    ASSERT_FALSE(LoadingShown()) << scene << " hides the loading screen";
  }
  bool FullScreenAdvertUp() {
    const AdStats& s = AdService::For(world.engine).stats();
    return s.Shown(AdKind::Interstitial) + s.Shown(AdKind::Video) >
           s.Closed(AdKind::Interstitial) + s.Closed(AdKind::Video);
  }
  /// Clicks a widget by its path, then lets a window slide into place.
  void Click(const std::string& path) {
    ASSERT_TRUE(world.ui.ClickPath(path)) << path;
    world.Step(40);
  }
  GameObject* Find(const std::string& path) { return world.engine.Find(path); }
  Prefs& prefs() { return *world.prefs; }

  content::Assets assets;
  test::MenuWorld world;
  Physics physics;
  AnimSystem anim{world.engine};
};

TEST_F(Player, PlaysACareerLevelFromAFreshInstallThroughTheMenus) {
  world.Step(119);
  EXPECT_EQ(world.engine.activeSceneName(), "Splash") << "the splash shows for two seconds";
  Arrive("MainMenu");
  auto& sound = *SoundAndMusicController::Instance;
  EXPECT_TRUE(sound.Music->isPlaying());
  EXPECT_EQ(AdService::For(world.engine).stats().Requests(AdKind::Banner), 1);

  // Play opens the time of day; the stored choice (day) shows and can be changed.
  Click("MainMenuCanvas/MainMenu/Play");
  ASSERT_TRUE(Find("MainMenuCanvas/ModePanel"));
  const char* mode = "MainMenuCanvas/ModePanel/Window/";
  EXPECT_TRUE(Find(std::string(mode) + "Day")->GetComponent<Toggle>()->isOn());
  Click(std::string(mode) + "Night");
  EXPECT_EQ(prefs().GetInt("SelectedMode"), 1);
  Click(std::string(mode) + "Next");
  EXPECT_FALSE(Find("MainMenuCanvas/ModePanel"));

  // Then career or free drive: career shows, free drive is tried and career chosen again.
  const char* career = "MainMenuCanvas/CareerPanel/Window/";
  EXPECT_TRUE(Find(std::string(career) + "Career")->GetComponent<Toggle>()->isOn());
  Click(std::string(career) + "FreeDrive");
  EXPECT_EQ(prefs().GetInt("isFreeMode"), 1);
  Click(std::string(career) + "Career");
  EXPECT_EQ(prefs().GetInt("isFreeMode", -1), 0);
  // Back to the time of day keeps the choice, and Next returns here.
  Click(std::string(career) + "Back");
  EXPECT_TRUE(Find(std::string(mode) + "Night")->GetComponent<Toggle>()->isOn());
  Click(std::string(mode) + "Next");
  Click(std::string(career) + "Play");

  Arrive("LevelSelection");
  EXPECT_EQ(prefs().GetInt("UnlockedLevels"), 1);
  const std::string levels = "LevelSelectionCanvas/LevelSelection/Levels/Level";
  for (int n = 1; n <= 10; ++n) {
    GameObject* level = Find(levels + std::to_string(n));
    ASSERT_TRUE(level) << n;
    EXPECT_EQ(level->GetComponent<Toggle>()->interactable(), n == 1) << "level " << n;
    EXPECT_EQ(level->transform().Find("Lock")->gameObject().activeSelf(), n != 1) << "level " << n;
  }
  EXPECT_FALSE(world.ui.ClickPath(levels + "2")) << "a locked level takes no press";
  Click("LevelSelectionCanvas/LevelSelection/Next");
  ASSERT_TRUE(world.RunUntilScene("Gameplay", 600));
  EXPECT_EQ(prefs().GetInt("SelectedLevel", -1), 0);
  EXPECT_EQ(prefs().GetInt("SelectedMode"), 1);
  EXPECT_TRUE(sound.Music->isPlaying()) << "the music plays on across scenes";
  EXPECT_EQ(SoundAndMusicController::Instance.get(), &sound);

  // Home again: the menu restarts the music and asks for another banner.
  world.Step(30);
  LoadingManager::Instance->LoadScene("MainMenu");
  Arrive("MainMenu");
  EXPECT_TRUE(sound.Music->isPlaying());
  EXPECT_LT(sound.Music->time(), 1.0f);
  EXPECT_EQ(AdService::For(world.engine).stats().Requests(AdKind::Banner), 2);
}

TEST_F(Player, TheBackKeyOffersTheExitAndTheSettingsHoldTheirChoices) {
  Arrive("MainMenu");
  world.Tap("Escape");
  world.Step(40);
  ASSERT_TRUE(Find("MainMenuCanvas/ExitDialog"));
  Click("MainMenuCanvas/ExitDialog/Window/No");
  EXPECT_FALSE(Find("MainMenuCanvas/ExitDialog"));

  Click("MainMenuCanvas/MainMenu/Settings");
  const std::string w = "MainMenuCanvas/SettingsPanel/Window/";
  EXPECT_TRUE(Find(w + "Low")->GetComponent<Toggle>()->isOn()) << "a fresh install starts low";
  Click(w + "High");
  EXPECT_EQ(prefs().GetInt("QualityLevel"), 4);
  EXPECT_EQ(world.renderer.quality().GetQualityLevel(), 4);
  Click(w + "Sound");
  EXPECT_EQ(prefs().GetInt("Sound", -1), 0);
  Click(w + "Back");
  EXPECT_FALSE(Find("MainMenuCanvas/SettingsPanel"));

  // Clicks are quiet now; the music is not.
  auto& sound = *SoundAndMusicController::Instance;
  Click("MainMenuCanvas/MainMenu/Settings");
  EXPECT_FALSE(sound.buttonClick->isPlaying());
  EXPECT_TRUE(sound.Music->isPlaying());
  EXPECT_TRUE(Find(w + "High")->GetComponent<Toggle>()->isOn());
}

TEST(PlayerAcrossRuns, TheChosenQualityHoldsFromTheStartOfTheNextRun) {
  kb::test::TempDir dir;
  const std::string file = dir.file("prefs.sqlite3");
  content::Assets assets;
  for (int run = 0; run < 2; ++run) {
    test::MenuWorld w;
    w.prefs = Prefs::Open(file);
    w.engine.services().prefs = w.prefs.get();
    content::RegisterScenes(w.engine, assets);
    w.engine.LoadScene("Splash");
    w.Step();
    if (run == 0) {
      EXPECT_EQ(w.renderer.quality().GetQualityLevel(), 0) << "a fresh install starts low";
      ASSERT_TRUE(w.RunUntilScene("MainMenu", 600));
      w.Step(10);
      w.engine.Find("MainMenuCanvas/MainMenu/Settings")->GetComponent<Button>()->Press();
      w.Step(40);
      ASSERT_TRUE(w.ui.ClickPath("MainMenuCanvas/SettingsPanel/Window/Medium"));
      EXPECT_EQ(w.renderer.quality().GetQualityLevel(), 2);
      w.engine.Shutdown();
      w.prefs->Flush();
    } else {
      EXPECT_EQ(w.renderer.quality().GetQualityLevel(), 2) << "before any menu opens";
    }
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace kb::game
