// The main menu: the city behind, the title, Play (through the day/night and career/free
// choices), Free drive, Garage, Settings and the three links; the settings panel and the
// exit dialog on the back key.
#include <memory>

#include "content/menus/city_backdrop.h"
#include "content/menus/desktop_links.h"
#include "content/menus/menu_kit.h"
#include "content/menus/menu_style.h"
#include "content/menus/run_wide_objects.h"
#include "content/scenes/scene_builders.h"
#include "content/ui/ui_kit.h"
#include "game/core/GameConstants.h"
#include "game/menus/CareerSelection.h"
#include "game/menus/ExitButtonMainMenuHandler.h"
#include "game/menus/MainMenuBackHandler.h"
#include "game/menus/MainMenuButtonsHandler.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/SettingsController.h"
#include "game/menus/SoundAndMusicController.h"
#include "game/menus/StoredChoiceToggles.h"

namespace kb::content {

namespace {
namespace style = menu_style;
using game::GameConstants;

// What the build steps hand each other.
struct MainMenuParts {
  // Set by the city step. Every later step hangs its objects on it.
  Ref<GameObject> canvas;
  // Set by BuildMenu. BuildChoices calls it from its listeners, and BuildExitDialog adds the back
  // key handler to its game object.
  Ref<game::MainMenuButtonsHandler> buttons;
  // The root of the menu's buttons, which later steps look up under it by name.
  Ref<GameObject> menu;
  // Both are stored inactive, and BuildChoices uses them to let each panel open the other.
  Ref<GameObject> modePanel, careerPanel;
};

// Creates the main buttons without listeners, since the panels that some of them open don't exist
// yet. BuildChoices and BuildSettings find them later by object name, so renaming "Play", "Garage"
// or another one here means changing the lookup there too.
void BuildMenu(Engine& e, Assets& assets, MainMenuParts& parts) {
  Transform& canvas = parts.canvas->transform();
  auto& handlers = e.CreateObject("MainMenuHandlers");
  auto& buttons = handlers.AddComponent<game::MainMenuButtonsHandler>();
  // The handler gets its way of opening links from outside, so it has to be set before Rate, More
  // games or Privacy can use it.
  buttons.openLink = DesktopLinkOpener(e);
  parts.buttons = Ref<game::MainMenuButtonsHandler>(buttons);

  auto& menu = MakeStretched(e, "MainMenu", canvas);
  parts.menu = Ref<GameObject>(menu);
  Transform& m = menu.transform();
  // The name on the left and the buttons on the right, each held to its own side, so that
  // a 4:3 screen brings them closer together instead of cutting the name off.
  const Vector2 left{0, 0.5f}, right{1, 0.5f};
  auto& title =
      MakeText(e, "Title", m, "KERBSIDE", 150, left, {520, 250}, {880, 160}, palette::kAccent);
  title.bold = true;
  MakeText(e, "Tagline", m, "park it, chase it, drive it", 46, left, {520, 140}, {880, 60},
           palette::kMuted);

  // Measured from the right edge, to the middle of the column: buttons 520 wide reach from 660 to
  // 140 short of the edge.
  const float x = -400;
  MakeButton(e, assets, "Play", m, "PLAY", right, {x, 190}, {520, 140}, style::kPlay,
             style::kPlayText, 64);
  MakeButton(e, assets, "FreeDrive", m, "Free drive", right, {x, 40}, {520, 110}, style::kButton,
             style::kButtonText);
  MakeButton(e, assets, "Garage", m, "Garage", right, {x, -90}, {520, 110}, style::kButton,
             style::kButtonText);
  MakeButton(e, assets, "Settings", m, "Settings", right, {x, -220}, {520, 110}, style::kButton,
             style::kButtonText);
  // The three links fill the width of one large button: two steps of 176 plus one width of 168
  // make 520, with gaps of 8 between them.
  MakeButton(e, assets, "Rate", m, "Rate us", right, {x - 176, -340}, {168, 70}, style::kLink,
             style::kButtonText, 22);
  MakeButton(e, assets, "MoreGames", m, "More games", right, {x, -340}, {168, 70}, style::kLink,
             style::kButtonText, 22);
  MakeButton(e, assets, "Privacy", m, "Privacy", right, {x + 176, -340}, {168, 70}, style::kLink,
             style::kButtonText, 22);
}

// Day or night, then career or free drive, then Play: each panel shows the stored choice
// and lets the player change it.
void BuildChoices(Engine& e, Assets& assets, MainMenuParts& parts) {
  Transform& canvas = parts.canvas->transform();
  Ref<game::MainMenuButtonsHandler> buttons = parts.buttons;

  auto& modePanel = MakeModal(e, assets, "ModePanel", canvas, "Time of day", {1000, 600});
  auto& mode = modePanel.AddComponent<game::ModeSelection>();
  // The listeners outlive this function, so they hold the component through a Ref and not through
  // the local reference.
  Ref<game::ModeSelection> modeRef(mode);
  Transform& mw = WindowOf(modePanel);
  // Each panel's window has a group of its own, so choosing day or night leaves the career or free
  // drive choice alone.
  auto& modeGroup = mw.gameObject().AddComponent<ToggleGroup>();
  auto& day =
      MakeChoice(e, assets, "Day", mw, "Day", {0.5f, 0.5f}, {-210, 30}, {360, 200}, modeGroup, 52);
  auto& night = MakeChoice(e, assets, "Night", mw, "Night", {0.5f, 0.5f}, {210, 30}, {360, 200},
                           modeGroup, 52);
  // Choosing one option switches the other off, and that toggle reports too. Without the test on
  // "on", both numbers would be passed for one press.
  day.onValueChanged.AddPersistentListener([modeRef](bool on) {
    if (on) modeRef->ModeSelected(0);
  });
  night.onValueChanged.AddPersistentListener([modeRef](bool on) {
    if (on) modeRef->ModeSelected(1);
  });
  auto& modeBack = MakeButton(e, assets, "Back", mw, "Back", {0.5f, 0.5f}, {-210, -200}, {300, 100},
                              style::kButton, style::kButtonText);
  auto& modeNext = MakeButton(e, assets, "Next", mw, "Next", {0.5f, 0.5f}, {210, -200}, {300, 100},
                              style::kPlay, style::kPlayText);
  // Shows the stored value when the player returns. The option numbers have to match those the
  // listeners above pass to ModeSelected: 0 for Day, 1 for Night.
  auto& modeShown = modePanel.AddComponent<game::StoredChoiceToggles>();
  modeShown.key = GameConstants::SelectedMode;
  modeShown.options = {{0, Ref<Toggle>(day)}, {1, Ref<Toggle>(night)}};
  modeShown.otherwise = 1;  // any mode but 0 is night
  modePanel.SetActive(false);
  parts.modePanel = Ref<GameObject>(modePanel);

  auto& careerPanel = MakeModal(e, assets, "CareerPanel", canvas, "How to play", {1000, 600});
  auto& career = careerPanel.AddComponent<game::CareerSelection>();
  Ref<game::CareerSelection> careerRef(career);
  Transform& cw = WindowOf(careerPanel);
  auto& careerGroup = cw.gameObject().AddComponent<ToggleGroup>();
  auto& levels = MakeChoice(e, assets, "Career", cw, "Career", {0.5f, 0.5f}, {-210, 30}, {360, 200},
                            careerGroup, 52);
  auto& free = MakeChoice(e, assets, "FreeDrive", cw, "Free drive", {0.5f, 0.5f}, {210, 30},
                          {360, 200}, careerGroup, 52);
  levels.onValueChanged.AddPersistentListener([careerRef](bool on) {
    if (on) careerRef->CareerSelected(0);
  });
  free.onValueChanged.AddPersistentListener([careerRef](bool on) {
    if (on) careerRef->CareerSelected(1);
  });
  auto& careerBack = MakeButton(e, assets, "Back", cw, "Back", {0.5f, 0.5f}, {-210, -200},
                                {300, 100}, style::kButton, style::kButtonText);
  auto& careerPlay = MakeButton(e, assets, "Play", cw, "PLAY", {0.5f, 0.5f}, {210, -200},
                                {300, 100}, style::kPlay, style::kPlayText, 52);
  // Works as in the day and night panel, with 0 for Career and 1 for Free drive, but a value
  // outside the list falls to 0 here and not to 1.
  auto& careerShown = careerPanel.AddComponent<game::StoredChoiceToggles>();
  careerShown.key = GameConstants::isFreeMode;
  careerShown.options = {{0, Ref<Toggle>(levels)}, {1, Ref<Toggle>(free)}};
  careerShown.otherwise = 0;  // only 1 plays free drive
  careerPanel.SetActive(false);
  parts.careerPanel = Ref<GameObject>(careerPanel);

  // The panels open each other, so the links between them are made only now that both exist.
  // Copied Refs keep the listeners independent of parts.
  Ref<GameObject> modeObj = parts.modePanel, careerObj = parts.careerPanel;
  modeBack.onClick.AddPersistentListener([modeRef] { modeRef->BackButtonPressed(); });
  // The handler is called first, then the career panel is opened from here. Back in the career
  // panel does the same in the other direction.
  modeNext.onClick.AddPersistentListener([modeRef, careerObj] {
    modeRef->NextButtonPressed();
    careerObj->SetActive(true);
  });
  careerBack.onClick.AddPersistentListener([careerRef, modeObj] {
    careerRef->BackPressed();
    modeObj->SetActive(true);
  });
  // Starting the drive goes to the main menu's own handler and not to the career component, which
  // is only told of the choice and of Back.
  careerPlay.onClick.AddPersistentListener([buttons] { buttons->PlayButtonPressed(); });

  // The main menu's buttons.
  Transform& m = parts.menu->transform();
  // Adds a listener to a button of the menu by its object name. If the child or its Button isn't
  // found, nothing is added and the rest of the menu is still wired. Capturing m by reference is
  // fine because the helper is used only inside this function.
  auto on = [&m](const char* name, UiEvent<>::Listener fn) {
    if (Ref<Transform> t = m.Require(name))
      if (Ref<Button> b = t->gameObject().Require<Button>())
        b->onClick.AddPersistentListener(std::move(fn));
  };
  // Play goes to the mode component, the start of the chain of panels, while the other buttons go
  // to the main handler. Settings is absent here because BuildSettings wires it to its own panel.
  on("Play", [modeRef] { modeRef->ModeButtonPressed(); });
  // Not the "FreeDrive" choice in the career panel: that one lies under the canvas in its own
  // panel, outside the menu searched here.
  on("FreeDrive", [buttons] { buttons->FreeModeButtonPressed(); });
  on("Garage", [buttons] { buttons->GarageButtonPressed(); });
  on("Rate", [buttons] { buttons->RateUs(); });
  on("MoreGames", [buttons] { buttons->MoreApps(); });
  on("Privacy", [buttons] { buttons->PrivacyPolicy(); });
}

// Builds the settings panel, closed, and then wires the menu's Settings button to it, so it has to
// run after BuildMenu.
void BuildSettings(Engine& e, Assets& assets, MainMenuParts& parts) {
  Transform& canvas = parts.canvas->transform();
  auto& panel = MakeModal(e, assets, "SettingsPanel", canvas, "Settings", {1000, 680});
  auto& settings = panel.AddComponent<game::SettingsController>();
  Ref<game::SettingsController> settingsRef(settings);
  Transform& w = WindowOf(panel);
  MakeText(e, "GraphicsLabel", w, "Graphics", 40, {0.5f, 0.5f}, {0, 180}, {600, 60},
           style::kButtonText);
  auto& group = w.gameObject().AddComponent<ToggleGroup>();
  // One quality button: its object name, its label, the quality number it stands for and its
  // offset from the middle of the window.
  struct Level {
    const char* name;
    const char* label;
    int quality;
    float x;
  };
  // Three buttons cover the numbers 0, 2 and 4, so a stored 1 or 3 matches none of them. Steps of
  // 270 with buttons 240 wide leave gaps of 30.
  const Level levels[] = {
      {"Low", "Low", 0, -270}, {"Medium", "Medium", 2, 0}, {"High", "High", 4, 270}};
  // Made before the loop, which adds one option for each button. Unlike the two choice panels,
  // this one leaves "otherwise" at its default.
  auto& shown = panel.AddComponent<game::StoredChoiceToggles>();
  shown.key = GameConstants::QualityLevel;
  for (const Level& l : levels) {
    auto& t = MakeChoice(e, assets, l.name, w, l.label, {0.5f, 0.5f}, {l.x, 90}, {240, 100}, group);
    // Copied by value for the listener, which runs long after the levels array is gone.
    const int q = l.quality;
    t.onValueChanged.AddPersistentListener([settingsRef, q](bool on) {
      // Leaving before the click sound keeps one press to one click, though the toggle being
      // switched off reports as well.
      if (!on) return;
      game::SoundAndMusicController::ClickIfPresent();
      settingsRef->GraphicsQualityButtonPressed(q);
    });
    // This list goes by position and the options by quality number: Medium is entry 1 here but
    // stands for quality 2 there.
    settings.qualityToggles.push_back(Ref<Toggle>(t));
    shown.options.push_back({l.quality, Ref<Toggle>(t)});
  }
  MakeSwitch(e, assets, "Music", w, "Music", {-40, -40}, true);
  MakeSwitch(e, assets, "Sound", w, "Sound", {-40, -150}, false);
  auto& back = MakeButton(e, assets, "Back", w, "Back", {0.5f, 0.5f}, {0, -280}, {300, 100},
                          style::kButton, style::kButtonText);
  back.onClick.AddPersistentListener([settingsRef] { settingsRef->BackButtonClick(); });
  panel.SetActive(false);

  // The same guarded lookup as in BuildChoices: without the child or its Button, the panel is
  // built but no button opens it.
  if (Ref<Transform> t = parts.menu->transform().Require("Settings"))
    if (Ref<Button> b = t->gameObject().Require<Button>())
      b->onClick.AddPersistentListener([settingsRef] { settingsRef->SettingsButtonPressed(); });
}

// Builds the dialog closed, then hands it to the back key handler. It reads parts.buttons, so
// BuildMenu must have run.
void BuildExitDialog(Engine& e, Assets& assets, MainMenuParts& parts) {
  Transform& canvas = parts.canvas->transform();
  auto& dialog = MakeModal(e, assets, "ExitDialog", canvas, "Leave Kerbside?", {900, 440});
  auto& exit = dialog.AddComponent<game::ExitButtonMainMenuHandler>();
  Ref<game::ExitButtonMainMenuHandler> exitRef(exit);
  Transform& w = WindowOf(dialog);
  MakeText(e, "Question", w, "Your progress is saved.", 38, {0.5f, 0.5f}, {0, 20}, {760, 60},
           palette::kMuted);
  auto& no = MakeButton(e, assets, "No", w, "Stay", {0.5f, 0.5f}, {-190, -120}, {300, 100},
                        style::kPlay, style::kPlayText);
  auto& yes = MakeButton(e, assets, "Yes", w, "Quit", {0.5f, 0.5f}, {190, -120}, {300, 100},
                         style::kButton, style::kButtonText);
  no.onClick.AddPersistentListener([exitRef] { exitRef->ExitGameplayNoPressed(); });
  yes.onClick.AddPersistentListener([exitRef] { exitRef->ExitGameplayYesPressed(); });
  dialog.SetActive(false);

  // Sits with the menu's handlers and not on the dialog, which starts inactive and has to be
  // opened from outside.
  auto& back = parts.buttons->gameObject().AddComponent<game::MainMenuBackHandler>();
  back.ExitDialogue = Ref<GameObject>(dialog);
}
}  // namespace

// Queues the steps and returns before they run. Each step that needs the parts copies the
// shared_ptr, so they last until the last of those steps is released, while the engine and assets
// are held by reference and must outlive the steps.
void BuildMainMenu(SceneBuilder& b, Assets& assets) {
  Engine& e = b.engine();
  auto parts = std::make_shared<MainMenuParts>();
  // Checked while queuing, not when the step runs. Coming from the splash scene, which builds
  // these objects itself, the step is left out; otherwise it goes first, ahead of the menu's own
  // steps.
  if (RunWideObjectsMissing())
    b.Step("objects for the whole run", [&e, &assets] { BuildRunWideObjects(e, assets); });
  b.Step("city", [&e, &assets, parts] {
    MakeMenuCamera(e, style::kSky);
    MakeEventSystem(e, assets);
    auto& canvas = MakeCanvas(e, "MainMenuCanvas");
    parts->canvas = Ref<GameObject>(canvas);
    MakeCityBackdrop(e, assets, canvas.transform());
  });
  // Must follow the city step, which sets the canvas, and come before the other three, which read
  // the menu or its handler through parts.
  b.Step("menu", [&e, &assets, parts] { BuildMenu(e, assets, *parts); });
  b.Step("choices", [&e, &assets, parts] { BuildChoices(e, assets, *parts); });
  b.Step("settings", [&e, &assets, parts] { BuildSettings(e, assets, *parts); });
  b.Step("exit dialog", [&e, &assets, parts] { BuildExitDialog(e, assets, *parts); });
}

}  // namespace kb::content
