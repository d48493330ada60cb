// The splash, the loading manager and the scene flow between the game's scenes.
#include <gtest/gtest.h>

#include "content/assets.h"
#include "content/scenes.h"
#include "game/menus/LoadingManager.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::game {
namespace {

// Steps the engine at a fixed sixtieth of a second, which turns waits given in seconds into known
// numbers of frames. The fixture registers the game's scenes over in-memory settings and begins in
// the splash, and the tests then reach the loading manager through its static Instance. A load
// spreads over several frames, so a test asks for one and steps in a bounded loop until the active
// scene's name changes; a load that never ends fails the check after the loop instead of hanging.
void Step(Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.Tick(1.0f / 60.0f);
}

TEST(LoadingManager, PercentTextIsTheTruncatedWholePercentage) {
  struct Case {
    float progress;
    const char* text;
  } cases[] = {{0.0f, "0%"},   {0.45f, "45%"}, {0.999f, "99%"},
               {0.29f, "29%"}, {0.5f, "50%"},  {1.0f, "100%"}};
  // 0.999f must give 99, so nothing rounds up. 0.29f is slightly below 0.29: times 100 in float it
  // rounds to 29, while the same product in double stays at 28.9999992 and would truncate to 28.
  for (auto& c : cases) EXPECT_EQ(LoadingManager::PercentText(c.progress), c.text) << c.progress;
}

struct GameFlow : ::testing::Test {
  GameFlow() {
    // The engine gets a plain pointer to the settings, set before the scenes are registered and
    // the splash loads.
    engine.services().prefs = prefs.get();
    content::RegisterScenes(engine, assets);
    engine.LoadScene("Splash");
  }
  GameObject* loadingScreen() const {
    auto* m = LoadingManager::Instance.get();
    return m ? m->loadingScreen.get() : nullptr;
  }
  // Members are destroyed in reverse order, so the engine goes first, while the settings it points
  // to still exist.
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  content::Assets assets;
  Engine engine;
};

TEST_F(GameFlow, SplashShowsTwoSecondsThenLoadsTheMainMenuBehindTheLoadingScreen) {
  ASSERT_TRUE(LoadingManager::Instance);
  ASSERT_NE(loadingScreen(), nullptr);
  // 119 frames are about 1.983 s, just short of the two seconds; two more make 121 frames, about
  // 2.017 s. Stepping across the limit keeps rounding in the summed frame times from deciding the
  // result.
  Step(engine, 119);
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  EXPECT_FALSE(loadingScreen()->activeSelf());
  Step(engine, 2);
  EXPECT_TRUE(loadingScreen()->activeInHierarchy());

  // Every text the screen shows while loading is a whole percentage that matches the bar.
  std::vector<std::string> texts;
  for (int i = 0; i < 30 && engine.activeSceneName() != "MainMenu"; ++i) {
    Step(engine, 1);
    auto& m = *LoadingManager::Instance;
    texts.push_back(m.progressText->text);
    EXPECT_EQ(m.progressText->text, LoadingManager::PercentText(m.progressBar->fillAmount()));
  }
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  ASSERT_FALSE(texts.empty());
  for (auto& t : texts) EXPECT_EQ(t.find('.'), std::string::npos) << t;
  // The main menu does not hide it yet: it stays on top.
  EXPECT_TRUE(loadingScreen()->activeInHierarchy());
  LoadingManager::Instance->HideLoading();
  EXPECT_FALSE(loadingScreen()->activeInHierarchy());
}

TEST_F(GameFlow, ReturningToTheSplashLeavesExactlyOneManager) {
  LoadingManager* first = LoadingManager::Instance.get();
  for (const char* scene : {"MainMenu", "Splash", "Gameplay"}) {
    first->LoadScene(scene);
    for (int i = 0; i < 60 && engine.activeSceneName() != scene; ++i) Step(engine, 1);
    ASSERT_EQ(engine.activeSceneName(), scene);
    // One more frame lets the new scene's objects start, and a second manager go, before they are
    // counted.
    Step(engine, 1);
    EXPECT_EQ(engine.FindObjectsOfType<LoadingManager>(true).size(), 1u) << scene;
    EXPECT_EQ(LoadingManager::Instance.get(), first);
  }
}

TEST_F(GameFlow, AnUnknownSceneLeavesTheLoadingScreenUpAndTheSceneAsItWas) {
  LoadingManager::Instance->LoadScene("Nowhere");
  Step(engine, 10);
  EXPECT_EQ(engine.activeSceneName(), "Splash");
  EXPECT_TRUE(loadingScreen()->activeInHierarchy());
}

TEST_F(GameFlow, LoadByBuildIndex) {
  LoadingManager::Instance->LoadScene(3);
  for (int i = 0; i < 60 && engine.activeSceneName() != "LevelSelection"; ++i) Step(engine, 1);
  EXPECT_EQ(engine.activeSceneName(), "LevelSelection");
  // The requested index is still readable after the load has ended.
  EXPECT_EQ(LoadingManager::Instance->sceneToLoad, 3);
}

}  // namespace
}  // namespace kb::game
