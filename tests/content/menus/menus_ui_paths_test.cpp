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
#include "platform/packages/ads/ad_overlay.h"
#include "platform/packages/ads/ad_service.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"

namespace kb::content {
namespace {

// Loads each menu scene into an engine of its own and asks the UI system where things ended up,
// instead of playing input through it. One set of assets serves all the tests, while the engine,
// UI and in-memory preferences are made afresh for each. A test writes the preferences it needs,
// loads a scene by name and ticks a few frames before measuring. A closed panel must be opened and
// given time to slide in before its buttons are looked at.
content::Assets& SharedAssets() {
  static content::Assets assets;
  return assets;
}

// The order of the fields matters: `ui` is built from `engine`, so it comes after it and is
// destroyed before it.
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
    // The counts belong to the process, not the fixture: without the reset, errors logged by an
    // earlier test would fail this one.
    log::ResetCounts();
  }
  // Runs before any field is destroyed, so the engine shuts down while the modules it was given by
  // address still exist.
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
    // The layout is brought up to date first, so a panel just opened or moved is not judged by its
    // old place.
    ui.RefreshLayout();
    RectTransform::Layout l = rt->ComputeLayout();
    // The rect's centre is in the widget's own space; `toScreen` turns it into the screen point a
    // click would land on.
    Component* handler = ui.HandlerAt(l.toScreen.Apply(l.rect.center()));
    // False when nothing takes the press there, and also when a covering panel, a parent or a
    // child takes it instead.
    return handler && &handler->gameObject() == obj;
  }
  // Searches from the canvas's transform because `engine.Find` returns null for a panel that is
  // still inactive. The 40 frames come to about 0.67 s.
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
    // Play is still active beneath the panel, so this fails if a press at its centre would go
    // through to it.
    EXPECT_FALSE(Clickable("MainMenuCanvas/MainMenu/Play")) << p.name << " covers the menu";
    // Closed again so that it cannot cover the next panel's buttons.
    engine.Find(std::string("MainMenuCanvas/") + p.name)->SetActive(false);
  }
}

// The game's name, its tagline and the buttons lie whole on the screen and apart, and the
// city behind them reaches both edges, from a 4:3 screen to a 21:9 one.
TEST_F(MenuScenes, MainMenuLiesInsideTheScreenWithNothingOverlappingAtEveryShape) {
  engine.LoadScene("MainMenu");
  Step(3);
  const std::vector<std::string> parts = {"Title",    "Tagline", "Play",      "FreeDrive", "Garage",
                                          "Settings", "Rate",    "MoreGames", "Privacy"};
  // At a height of 1080 these are 16:9, 4:3 and 21:9.
  for (int width : {1920, 1440, 2520}) {
    ui.SetScreenSize(width, 1080);
    Step(1);
    auto backdrop = [&](const char* part) {
      return engine.Find(std::string("MainMenuCanvas/Backdrop/") + part)
          ->GetComponent<RectTransform>()
          ->screenRect();
    };
    for (const char* part : {"Sky", "SkyTop", "Road", "Kerb"}) {
      const UiRect b = backdrop(part);
      EXPECT_TRUE(b.x <= 0 && b.x + b.width >= width)
          << width << "x1080: the " << part << " stops short of the screen's sides";
    }
    // Screen y grows upwards: `y` is a rect's bottom edge and `y + height` its top.
    EXPECT_LE(backdrop("Road").y, 0) << width << "x1080: the road stops above the bottom";
    EXPECT_GE(backdrop("SkyTop").y + backdrop("SkyTop").height, 1080)
        << width << "x1080: the sky stops below the top";
    // The settings window, the tallest, keeps under the banner at the top.
    Open("SettingsPanel");
    AdOverlay banner = AdOverlay::Banner(engine, AdService::For(engine).transform(), AdCreative{},
                                         AdPosition::Top, AdSize::Banner(), [] {});
    const UiRect top = banner.root()->GetComponent<RectTransform>()->screenRect();
    const UiRect window = engine.Find("MainMenuCanvas/SettingsPanel/Window")
                              ->GetComponent<RectTransform>()
                              ->screenRect();
    EXPECT_LE(window.y + window.height, top.y) << width << "x1080: the settings under the banner";
    // Both are put away before the next width, so each shape starts from the bare menu.
    banner.Remove();
    engine.Find("MainMenuCanvas/SettingsPanel")->SetActive(false);
    std::vector<UiRect> rects;
    for (const std::string& p : parts)
      rects.push_back(
          engine.Find("MainMenuCanvas/MainMenu/" + p)->GetComponent<RectTransform>()->screenRect());
    for (size_t i = 0; i < parts.size(); ++i) {
      const UiRect& a = rects[i];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= 1080)
          << width << "x1080: " << parts[i] << " runs off the screen";
      // Starting at `i + 1` compares each pair once: 36 pairs for the nine parts.
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const UiRect& b = rects[j];
        // The comparisons are strict, so parts that only touch pass: one ending at x = 100 and
        // another starting at 100 do not overlap.
        EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                     b.y < a.y + a.height)
            << width << "x1080: " << parts[i] << " over " << parts[j];
      }
    }
  }
}

// Every label of the menus and the garage, shown or not, fits its box as laid out.
TEST_F(MenuScenes, EveryTextOfEveryMenuFitsItsBox) {
  prefs->SetInt("UnlockedLevels", 3);
  for (const char* scene : {"MainMenu", "LevelSelection", "VehicleSelection"}) {
    engine.LoadScene(scene);
    Step(3);
    int checked = 0;
    // `true` takes in inactive objects, which reaches the labels of closed panels without opening
    // them.
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>(true)) {
      if (canvas->gameObject().name() == "Adverts") continue;
      for (Text* t : canvas->gameObject().GetComponentsInChildren<Text>(true)) {
        // An empty text has nothing to measure, and a best-fit one is not bound to the `fontSize`
        // measured with here.
        if (t->text.empty() || t->bestFit) continue;
        const UiRect box = t->gameObject().GetComponent<RectTransform>()->rect();
        // A wrap width of 0 leaves the text unwrapped, so a label that does not wrap is measured
        // at its full natural width.
        const TextLayout l = TextLayout::Build(ui.font(t->bold), DecodeUtf8(t->text),
                                               static_cast<float>(t->fontSize),
                                               t->wrap ? box.width : 0, t->lineSpacing);
        const std::string where =
            std::string(scene) + ": " + t->gameObject().name() + " \"" + t->text + "\"";
        EXPECT_LE(l.width(), box.width + 1) << where;
        // Allows a quarter of the font size over the box: 10 units for a size of 40.
        EXPECT_LE(l.height(), box.height + 0.25f * t->fontSize)
            << where << " in " << l.lines().size() << " lines";
        ++checked;
      }
    }
    // Keeps the test from passing with hardly anything measured, as when the labels are not found.
    EXPECT_GT(checked, 10) << scene << ": its labels were looked at";
  }
}

TEST_F(MenuScenes, LevelSelectionButtonsLieAtTheirPaths) {
  // Set before the scene loads, so that all ten level buttons are expected to take presses.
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
  // The builders are called directly, not through `LoadScene`, so the steps can be counted on the
  // `SceneBuilder` itself.
  for (auto build : {BuildMainMenu, BuildLevelSelection}) {
    SceneBuilder b(engine);
    build(b, SharedAssets());
    EXPECT_GE(b.stepCount(), 3u);
  }
}

}  // namespace
}  // namespace kb::content
