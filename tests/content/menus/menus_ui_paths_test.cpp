// The menu scenes as built: each scene loads in several steps, without an error line, and
// every button an input script may click lies at its UI path, on top and taking presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/assets.h"
#include "content/scenes.h"
#include "content/scenes/scene_builders.h"
#include "platform/config/game_settings.h"
#include "platform/input/input_state.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::content {
namespace {

content::Assets& SharedAssets() {
  static content::Assets assets;
  return assets;
}

struct MenuScenes : ::testing::Test {
  MenuScenes() {
    Services& s = engine.services();
    s.prefs = prefs.get();
    s.input = &input;
    s.renderer = &renderer;
    s.ui = &ui;
    s.settings = &settings;
    ui.SetScreenSize(1920, 1080);
    engine.AddModule(&ui);
    engine.AddModule(&renderer);
    RegisterScenes(engine, SharedAssets());
    log::ResetCounts();
  }
  ~MenuScenes() override { engine.Shutdown(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      input.BeginFrame(1.0f / 60);
      engine.Tick(1.0f / 60);
    }
  }
  /// The widget at the centre of `path` is the object at `path` itself.
  bool Clickable(const std::string& path) {
    GameObject* obj = engine.Find(path);
    if (!obj) return false;
    auto* rt = obj->GetComponent<RectTransform>();
    ui.RefreshLayout();
    RectTransform::Layout l = rt->ComputeLayout();
    Component* handler = ui.HandlerAt(l.toScreen.Apply(l.rect.center()));
    return handler && &handler->gameObject() == obj;
  }
  void Open(const std::string& panel) {
    engine.Find("MainMenuCanvas")->transform().Find(panel)->gameObject().SetActive(true);
    Step(40);  // the window slides into place
  }

  GameSettings settings;
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  InputState input;
  Renderer renderer;
  Engine engine;
  UiSystem ui{engine};
};

TEST_F(MenuScenes, MainMenuButtonsLieAtTheirPaths) {
  engine.LoadScene("MainMenu");
  Step(3);
  EXPECT_EQ(log::ErrorCount(), 0);
  for (const char* name :
       {"Play", "FreeDrive", "Garage", "Settings", "Rate", "MoreGames", "Privacy"})
    EXPECT_TRUE(Clickable(std::string("MainMenuCanvas/MainMenu/") + name)) << name;

  struct Panel {
    const char* name;
    std::vector<const char*> buttons;
  } panels[] = {{"ModePanel", {"Day", "Night", "Next", "Back"}},
                {"CareerPanel", {"Career", "FreeDrive", "Play", "Back"}},
                {"SettingsPanel", {"Low", "Medium", "High", "Music", "Sound", "Back"}},
                {"ExitDialog", {"Yes", "No"}}};
  for (const Panel& p : panels) {
    EXPECT_FALSE(engine.Find(std::string("MainMenuCanvas/") + p.name))
        << p.name << " starts closed";
    Open(p.name);
    for (const char* b : p.buttons)
      EXPECT_TRUE(Clickable(std::string("MainMenuCanvas/") + p.name + "/Window/" + b))
          << p.name << " " << b;
    EXPECT_FALSE(Clickable("MainMenuCanvas/MainMenu/Play")) << p.name << " covers the menu";
    engine.Find(std::string("MainMenuCanvas/") + p.name)->SetActive(false);
  }
}

TEST_F(MenuScenes, LevelSelectionButtonsLieAtTheirPaths) {
  prefs->SetInt("UnlockedLevels", 10);
  engine.LoadScene("LevelSelection");
  Step(3);
  EXPECT_EQ(log::ErrorCount(), 0);
  for (int n = 1; n <= 10; ++n) {
    const std::string path = "LevelSelectionCanvas/LevelSelection/Levels/Level" + std::to_string(n);
    EXPECT_TRUE(Clickable(path)) << path;
  }
  EXPECT_TRUE(Clickable("LevelSelectionCanvas/LevelSelection/Next"));
  EXPECT_TRUE(Clickable("LevelSelectionCanvas/LevelSelection/Back"));
}

TEST_F(MenuScenes, MenusLoadInSeveralStepsSoTheLoadingScreenShowsProgress) {
  engine.LoadScene("Splash");  // the objects that live for the whole run now exist
  for (auto build : {BuildMainMenu, BuildLevelSelection}) {
    SceneBuilder b(engine);
    build(b, SharedAssets());
    EXPECT_GE(b.stepCount(), 3u);
  }
}

}  // namespace
}  // namespace kb::content
