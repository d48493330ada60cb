// The career level selection: ten numbered level buttons, the locked ones under a lock,
// Next to drive the chosen level and Back to the main menu.
#include <memory>
#include <string>

#include "content/menus/city_backdrop.h"
#include "content/menus/menu_kit.h"
#include "content/menus/menu_style.h"
#include "content/menus/run_wide_objects.h"
#include "content/scenes/scene_builders.h"
#include "content/ui/ui_kit.h"
#include "game/menus/LevelSelectionButton.h"
#include "game/menus/LevelSelectionButtonsHandler.h"
#include "game/menus/SelectionScreenBackHandler.h"

namespace kb::content {

namespace {
namespace style = menu_style;

// The grid sums in this file count on two rows of five. A third row would also need the 0.5f in
// LevelButton and the factor 2 in the size of Levels changed.
constexpr int kLevels = 10;
constexpr int kColumns = 5;
constexpr Vector2 kButtonSize{200, 200};
constexpr float kGap = 44;

// Filled by the earlier build steps and read by the later ones: canvas and handler come from the
// city step, screen from the level buttons step.
struct LevelSelectionParts {
  Ref<GameObject> canvas;
  Ref<GameObject> screen;
  Ref<game::LevelSelectionButtonsHandler> handler;
};

// One level button: a choice with its number, lit while chosen, and a lock over it.
void LevelButton(Engine& e, Assets& assets, Transform& layout, ToggleGroup& group, int index,
                 const Ref<game::LevelSelectionButtonsHandler>& handler) {
  // Index 7, for example, gives row 1, column 2, the middle of the lower row.
  const int row = index / kColumns, col = index % kColumns;
  // Centres the grid on the layout. Columns run from -2 to 2 times the 244 pitch, so -488 to 488,
  // and the two rows stand at 122 and -122.
  const Vector2 pos{(col - (kColumns - 1) * 0.5f) * (kButtonSize.x + kGap),
                    (0.5f - row) * (kButtonSize.y + kGap)};
  // The name and the label count from 1, while the index handed to the handler counts from 0: the
  // button reading 10 reports 9.
  auto& t = MakeChoice(e, assets, "Level" + std::to_string(index + 1), layout,
                       std::to_string(index + 1), {0.5f, 0.5f}, pos, kButtonSize, group, 88);
  // The toggle reports being switched off as well, so only the one switched on passes its index.
  t.onValueChanged.AddPersistentListener([handler, index](bool on) {
    if (on) handler->LevelDidSelected(index);
  });
  // Set without notifying, so LevelDidSelected is not called for this starting choice.
  if (index == 0) t.SetIsOnWithoutNotify(true);  // the screen starts on the first level

  auto& lock = MakeAnchored(e, "Lock", t.transform(), {0.5f, 0.5f}, {0, 0}, kButtonSize);
  auto& shade = lock.AddComponent<Image>();
  shade.sprite = assets.sprites().Get(SpriteBank::kPanel);
  shade.type = Image::Type::Sliced;
  // Opaque: a locked level shows neither its number nor the city behind through the lock.
  shade.color = style::kLockedTile;
  // Neither the cover nor its icon takes pointer hits, so lying over the button they don't catch a
  // press meant for it.
  shade.raycastTarget = false;
  auto& icon =
      MakeImage(e, "Icon", lock.transform(), Color::white(), {0.5f, 0.5f}, {0, 0}, {110, 110});
  icon.sprite = assets.sprites().Get(SpriteBank::kLock);
  icon.preserveAspect = true;
  icon.raycastTarget = false;

  auto& level = t.gameObject().AddComponent<game::LevelSelectionButton>();
  // The component gets the parent of both shade and icon, so switching this one object shows or
  // hides the whole lock.
  level.Lock = Ref<GameObject>(lock);
}
}  // namespace

// Only queues the steps, which run after this function has returned. That is why the parts live in
// a shared_ptr that each later step copies, and why the steps must stay in this order: each reads
// what the ones before it stored.
void BuildLevelSelection(SceneBuilder& b, Assets& assets) {
  Engine& e = b.engine();
  auto parts = std::make_shared<LevelSelectionParts>();
  if (RunWideObjectsMissing())
    b.Step("objects for the whole run", [&e, &assets] { BuildRunWideObjects(e, assets); });
  b.Step("city", [&e, &assets, parts] {
    MakeMenuCamera(e, style::kSky);
    MakeEventSystem(e, assets);
    auto& canvas = MakeCanvas(e, "LevelSelectionCanvas");
    parts->canvas = Ref<GameObject>(canvas);
    MakeCityBackdrop(e, assets, canvas.transform(), false);
    auto& handlers = e.CreateObject("LevelSelectionHandlers");
    // Made before any button, because the listeners of the level buttons, Back and Next copy this
    // Ref when they are added.
    parts->handler = Ref<game::LevelSelectionButtonsHandler>(
        handlers.AddComponent<game::LevelSelectionButtonsHandler>());
    handlers.AddComponent<game::SelectionScreenBackHandler>();
  });
  b.Step("level buttons", [&e, &assets, parts] {
    auto& screen = MakeStretched(e, "LevelSelection", parts->canvas->transform());
    parts->screen = Ref<GameObject>(screen);
    auto& title = MakeText(e, "Title", screen.transform(), "Career", 88, {0.5f, 0.5f}, {0, 330},
                           {1200, 110}, palette::kAccent);
    title.bold = true;
    MakeText(e, "Hint", screen.transform(), "Choose a level", 42, {0.5f, 0.5f}, {0, 250},
             {1200, 60}, palette::kMuted);
    auto& layout = MakeAnchored(e, "Levels", screen.transform(), {0.5f, 0.5f}, {0, -30},
                                {kColumns * (kButtonSize.x + kGap), 2 * (kButtonSize.y + kGap)});
    auto& group = layout.AddComponent<ToggleGroup>();
    for (int i = 0; i < kLevels; ++i)
      LevelButton(e, assets, layout.transform(), group, i, parts->handler);
    // The handler is given the parent of the buttons rather than the buttons themselves, so every
    // level button has to stay under this layout.
    parts->handler->LevelButtonStyleParents = {Ref<GameObject>(layout)};
  });
  b.Step("buttons", [&e, &assets, parts] {
    Transform& s = parts->screen->transform();
    // A local Ref lets the two listeners hold the handler alone instead of the whole set of parts.
    Ref<game::LevelSelectionButtonsHandler> handler = parts->handler;
    auto& back = MakeButton(e, assets, "Back", s, "Back", {0.5f, 0.5f}, {-560, -410}, {340, 110},
                            style::kButton, style::kButtonText);
    auto& next = MakeButton(e, assets, "Next", s, "Next", {0.5f, 0.5f}, {560, -410}, {340, 110},
                            style::kPlay, style::kPlayText, 52);
    back.onClick.AddPersistentListener([handler] { handler->BackButtonPress(); });
    next.onClick.AddPersistentListener([handler] { handler->NextButtonPressed(); });
  });
}

}  // namespace kb::content
