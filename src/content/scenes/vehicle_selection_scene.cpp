// The garage: the player's car on a turntable in a dark showroom, the camera orbiting it
// under the pointer; the coin balance, Back and Play; a paint panel with three colour
// sliders and a rim panel with the rim designs, their prices and locks.
#include <iterator>
#include <memory>
#include <string>

#include "content/garage/garage_rims.h"
#include "content/garage/play_back_on_leave.h"
#include "content/garage/showroom.h"
#include "content/menus/menu_kit.h"
#include "content/menus/menu_style.h"
#include "content/menus/run_wide_objects.h"
#include "content/scenes/scene_builders.h"
#include "content/ui/keep_clear.h"
#include "content/ui/ui_kit.h"
#include "game/core/GameConstants.h"
#include "game/garage/ColorSelection.h"
#include "game/garage/LockController.h"
#include "game/garage/VehicleLockController.h"
#include "game/garage/VehicleSelection.h"
#include "game/garage/WheelSelection.h"
#include "game/menus/CustomMainMenuButtons.h"
#include "game/menus/SelectionScreenBackHandler.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::content {

namespace {
namespace style = menu_style;

constexpr Vector2 kRimButton{150, 170};
constexpr float kRimGap = 14;
// A light ring behind each rim design and the dark strip a locked rim's price sits on.
constexpr Color kRimHalo = Color::rgb8(205, 212, 228, 200);
constexpr Color kPriceStrip = Color::rgb8(16, 18, 30, 225);
// Seen through the chosen rim's card, which is drawn hollow.
constexpr Color kRimChosen = Color::rgb8(40, 150, 100);

struct GarageParts {
  Ref<GameObject> canvas;
  Ref<game::VehicleSelection> garage;
  Ref<GameObject> playButton;
  Ref<GameObject> paintPanel, rimPanel;
};

Image& Card(GameObject& go, Assets& assets, const Color& color) {
  auto& img = go.AddComponent<Image>();
  img.sprite = assets.sprites().Get(SpriteBank::kPanel);
  img.type = Image::Type::Sliced;
  img.color = color;
  return img;
}

// A coin picture with a balance beside it; returns the balance's text.
Text& CoinCounter(Engine& e, Assets& assets, Transform& parent, Vector2 anchor, Vector2 position,
                  int fontSize) {
  auto& box = MakeAnchored(e, "Coins", parent, anchor, position, {260, 84});
  Card(box, assets, style::kCard).raycastTarget = false;
  auto& coin = MakeImage(e, "Coin", box.transform(), Color::white(), {0, 0.5f}, {52, 0}, {60, 60});
  coin.sprite = assets.sprites().Get(SpriteBank::kCoin);
  coin.preserveAspect = true;
  coin.raycastTarget = false;
  auto& text = MakeText(e, "Balance", box.transform(), "0", fontSize, {0, 0.5f}, {160, 0},
                        {160, 84}, palette::kAccent, TextAnchor::MiddleLeft);
  text.bold = true;
  text.wrap = false;
  return text;
}

void BuildScreen(Engine& e, Assets& assets, GarageParts& parts) {
  Transform& canvas = parts.canvas->transform();
  auto& screen = MakeStretched(e, "Garage", canvas);
  Transform& s = screen.transform();
  auto& title = MakeText(e, "Title", s, "GARAGE", 84, {0, 1}, {280, -84}, {480, 110},
                         palette::kAccent, TextAnchor::MiddleLeft);
  title.bold = true;
  MakeText(e, "Hint", s, "Drag to look around", 34, {0, 1}, {280, -150}, {480, 50}, palette::kMuted,
           TextAnchor::MiddleLeft);

  auto& garage = screen.AddComponent<game::VehicleSelection>();
  garage.mainVehicle = ShowroomCarTemplate(assets);
  garage.coins = Ref<Text>(CoinCounter(e, assets, s, {1, 1}, {-200, -84}, 50));
  parts.garage = Ref<game::VehicleSelection>(garage);
  screen.AddComponent<game::SelectionScreenBackHandler>();

  Ref<game::VehicleSelection> g = parts.garage;
  auto& back = MakeButton(e, assets, "Back", s, "Back", {0, 0}, {220, 100}, {300, 110},
                          style::kButton, style::kButtonText);
  back.onClick.AddPersistentListener([g] { g->BackButtonPressed(); });
  auto& play = MakeButton(e, assets, "Play", s, "PLAY", {1, 0}, {-250, 100}, {380, 130},
                          style::kPlay, style::kPlayText, 60);
  play.onClick.AddPersistentListener([g] { g->PlayButtonPressed(); });
  parts.playButton = Ref<GameObject>(play.gameObject());

  // The one vehicle's lock: always open, as the first vehicle is free; its lock, price and
  // buy button stay out of sight.
  auto& lockRoot = MakeAnchored(e, "VehicleLock", s, {0.5f, 0}, {0, 110}, {360, 110});
  auto& icon =
      MakeImage(e, "LockIcon", lockRoot.transform(), Color::white(), {0, 0.5f}, {50, 0}, {80, 80});
  icon.sprite = assets.sprites().Get(SpriteBank::kLock);
  icon.preserveAspect = true;
  auto& price = MakeText(e, "Price", lockRoot.transform(), "0", 44, {0.5f, 0.5f}, {0, 0}, {140, 80},
                         palette::kAccent);
  auto& buy = MakeButton(e, assets, "Buy", lockRoot.transform(), "Buy", {1, 0.5f}, {-70, 0},
                         {130, 90}, style::kPlay, style::kPlayText, 40);
  auto& vehicleLock = lockRoot.AddComponent<game::VehicleLockController>();
  vehicleLock.prefix = "Car";
  vehicleLock.LockIcon = Ref<GameObject>(icon.gameObject());
  vehicleLock.ItemPriceText = Ref<Text>(price);
  vehicleLock.purchaseButton = Ref<GameObject>(buy.gameObject());
  Ref<game::VehicleLockController> lockRef(vehicleLock);
  buy.onClick.AddPersistentListener([lockRef] { lockRef->Purchase(); });
}

// One colour slider: a track in its colour, a bright fill up to the value and a round
// handle; its label on the left.
Slider& ColourSlider(Engine& e, Assets& assets, Transform& parent, const char* name,
                     const char* label, float y, const Color& colour, float value) {
  MakeText(e, std::string(name) + "Label", parent, label, 38, {0.5f, 0.5f}, {-200, y}, {80, 60},
           style::kButtonText);
  auto& bar = MakeAnchored(e, name, parent, {0.5f, 0.5f}, {40, y}, {380, 26});
  Card(bar, assets, Color{colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f, 1});
  auto& fillArea = MakeStretched(e, "Fill Area", bar.transform());
  auto& fill = MakeStretched(e, "Fill", fillArea.transform());
  Card(fill, assets, colour).raycastTarget = false;
  auto& handleArea = MakeStretched(e, "Handle Slide Area", bar.transform());
  auto& handle = MakeAnchored(e, "Handle", handleArea.transform(), {0, 0.5f}, {0, 0}, {54, 54});
  auto& knob = handle.AddComponent<Image>();
  knob.sprite = assets.sprites().Get(SpriteBank::kRing);
  knob.color = Color::white();
  knob.preserveAspect = true;
  auto& slider = bar.AddComponent<Slider>();
  slider.fillRect = Ref<RectTransform>(fill.GetComponent<RectTransform>());
  slider.handleRect = Ref<RectTransform>(handle.GetComponent<RectTransform>());
  slider.SetValueWithoutNotify(value);
  return slider;
}

// A row of ready-mixed colours under the sliders: each sets the three sliders, which paint
// the car as a drag of theirs would.
void ColourSwatches(Engine& e, Assets& assets, Transform& panel, game::ColorSelection& colour,
                    float y) {
  const struct {
    const char* name;
    Color color;
  } swatches[] = {
      {"Red", Color::rgb8(200, 30, 36)},     {"Orange", Color::rgb8(240, 128, 24)},
      {"Yellow", Color::rgb8(250, 204, 40)}, {"Green", Color::rgb8(38, 150, 76)},
      {"Blue", Color::rgb8(36, 90, 216)},    {"White", Color::rgb8(235, 235, 240)},
      {"Black", Color::rgb8(22, 22, 26)},
  };
  const float size = 56, gap = 12;
  const int count = static_cast<int>(std::size(swatches));
  auto& row = MakeAnchored(e, "Swatches", panel, {0.5f, 0.5f}, {0, y},
                           {count * size + (count - 1) * gap, size});
  Ref<Slider> r = colour.redSlider, g = colour.greenSlider, b = colour.blueSlider;
  for (int i = 0; i < count; ++i) {
    const float x = (i - (count - 1) * 0.5f) * (size + gap);
    auto& go =
        MakeAnchored(e, swatches[i].name, row.transform(), {0.5f, 0.5f}, {x, 0}, {size, size});
    Card(go, assets, swatches[i].color);
    auto& button = go.AddComponent<Button>();
    const Color c = swatches[i].color;
    button.onClick.AddPersistentListener([r, g, b, c] {
      if (!r || !g || !b) return;
      r->setValue(c.r);
      g->setValue(c.g);
      b->setValue(c.b);
    });
  }
}

void BuildPaintPanel(Engine& e, Assets& assets, GarageParts& parts) {
  Ref<Transform> garage = parts.canvas->transform().Require("Garage");
  if (!garage) return;
  Transform& s = *garage;
  auto& panel = MakeAnchored(e, "PaintPanel", s, {1, 0.5f}, {-330, 40}, {560, 540});
  Card(panel, assets, style::kCard);
  Transform& p = panel.transform();
  auto& title =
      MakeText(e, "Title", p, "Paint", 54, {0.5f, 1}, {0, -60}, {500, 80}, palette::kAccent);
  title.bold = true;
  auto& colour = panel.AddComponent<game::ColorSelection>();
  // The sliders start at the car's own red.
  const Color start = Color::rgb8(200, 30, 36);
  colour.redSlider =
      Ref<Slider>(ColourSlider(e, assets, p, "Red", "R", 110, {0.95f, 0.2f, 0.2f, 1}, start.r));
  colour.greenSlider =
      Ref<Slider>(ColourSlider(e, assets, p, "Green", "G", 10, {0.25f, 0.85f, 0.3f, 1}, start.g));
  colour.blueSlider =
      Ref<Slider>(ColourSlider(e, assets, p, "Blue", "B", -90, {0.25f, 0.45f, 1.0f, 1}, start.b));
  Ref<game::ColorSelection> c(colour);
  colour.redSlider->onValueChanged.AddPersistentListener([c](float) { c->redColorChanged(); });
  colour.greenSlider->onValueChanged.AddPersistentListener([c](float) { c->greenColorChanged(); });
  colour.blueSlider->onValueChanged.AddPersistentListener([c](float) { c->blueColorChanged(); });
  ColourSwatches(e, assets, p, colour, -190);
  panel.SetActive(false);
  parts.paintPanel = Ref<GameObject>(panel);
}

// One rim button: the design on a card over a light ring, so that dark designs stand out
// (drawn hollow while chosen); its name along the bottom; while the rim is not bought, a
// small lock and the price between the design and the name, the design left in sight.
Button& RimButton(Engine& e, Assets& assets, Transform& row, int index,
                  const std::shared_ptr<Texture2D>& design) {
  const float x = (index - (kGarageRimCount - 1) * 0.5f) * (kRimButton.x + kRimGap);
  // Behind the card, drawn before it: the chosen rim's hollow card shows it through, so the
  // choice reads as a lit card rather than a hole.
  auto& chosen =
      MakeAnchored(e, "Chosen" + std::to_string(index), row, {0.5f, 0.5f}, {x, 0}, kRimButton);
  Card(chosen, assets, kRimChosen).raycastTarget = false;
  auto& go = MakeAnchored(e, "Rim" + std::to_string(index), row, {0.5f, 0.5f}, {x, 0}, kRimButton);
  Card(go, assets, Color::rgb8(78, 92, 134));
  auto& button = go.AddComponent<Button>();
  auto& halo = MakeImage(e, "Halo", go.transform(), kRimHalo, {0.5f, 0.5f}, {0, 30}, {100, 100});
  halo.sprite = assets.sprites().Get(SpriteBank::kRing);
  halo.preserveAspect = true;
  halo.raycastTarget = false;
  auto& pic =
      MakeImage(e, "Design", go.transform(), Color::white(), {0.5f, 0.5f}, {0, 30}, {92, 92});
  pic.sprite = std::make_shared<Sprite>(design, "Rim" + std::to_string(index));
  pic.preserveAspect = true;
  pic.raycastTarget = false;
  auto& name = MakeText(e, "Name", go.transform(), GarageRimName(index), 22, {0.5f, 0}, {0, 17},
                        {kRimButton.x - 8, 30}, style::kButtonText);
  name.raycastTarget = false;
  name.wrap = false;

  auto& lock = MakeAnchored(e, "Lock", go.transform(), {0.5f, 0.5f}, {0, -35}, {136, 34});
  Card(lock, assets, kPriceStrip).raycastTarget = false;
  auto& icon = MakeImage(e, "Icon", lock.transform(), Color::white(), {0, 0.5f}, {18, 0}, {28, 28});
  icon.sprite = assets.sprites().Get(SpriteBank::kLock);
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  auto& coin = MakeImage(e, "Coin", lock.transform(), Color::white(), {0, 0.5f}, {46, 0}, {24, 24});
  coin.sprite = assets.sprites().Get(SpriteBank::kCoin);
  coin.preserveAspect = true;
  coin.raycastTarget = false;
  auto& price = MakeText(e, "Price", lock.transform(), std::to_string(GarageRimPrice(index)), 24,
                         {0, 0.5f}, {96, 0}, {76, 34}, palette::kAccent, TextAnchor::MiddleLeft);
  price.bold = true;
  price.wrap = false;
  price.raycastTarget = false;

  auto& itemLock = go.AddComponent<game::LockController>();
  itemLock.price = GarageRimPrice(index);
  itemLock.prefix = "Rim";
  itemLock.id = index;
  itemLock.ItemPriceText = Ref<Text>(price);
  itemLock.VehicleLockedObjects = {Ref<GameObject>(lock)};
  return button;
}

void BuildRimPanel(Engine& e, Assets& assets, GarageParts& parts) {
  Ref<Transform> garage = parts.canvas->transform().Require("Garage");
  if (!garage) return;
  Transform& s = *garage;
  const float width = kGarageRimCount * (kRimButton.x + kRimGap) + 40;
  auto& panel = MakeAnchored(e, "RimPanel", s, {0.5f, 0}, {0, 165}, {width, 290});
  Card(panel, assets, style::kCard);
  Transform& p = panel.transform();
  auto& title = MakeText(e, "Title", p, "Rims", 50, {0, 1}, {120, -40}, {200, 64}, palette::kAccent,
                         TextAnchor::MiddleLeft);
  title.bold = true;
  auto& wheels = panel.AddComponent<game::WheelSelection>();
  wheels.coins = Ref<Text>(CoinCounter(e, assets, p, {1, 1}, {-150, -44}, 40));
  wheels.coins->fontSize = 40;
  // The balance from the first frame on (the rim screen writes it again after a purchase).
  if (Prefs* prefs = e.services().prefs)
    wheels.coins->text = std::to_string(prefs->GetInt(game::GameConstants::TotalCoins));
  auto& row = MakeAnchored(e, "Row", p, {0.5f, 0}, {0, 110}, {width - 40, kRimButton.y});
  std::shared_ptr<CarArt> art = assets.carArt();
  wheels.wheelMat = {art->playerWheel};
  Ref<game::WheelSelection> w(wheels);
  for (int i = 0; i < kGarageRimCount; ++i) {
    auto design = DrawGarageRim(i);
    wheels.Wheels.push_back(design);
    Button& b = RimButton(e, assets, row.transform(), i, design);
    b.onClick.AddPersistentListener([w, i] { w->WheelSelectionButtonPressed(i); });
    // A rim bought here changes the balance the garage's own counter shows beside it.
    b.onClick.AddPersistentListener([w, g = parts.garage] {
      if (g && g->coins && w->coins) g->coins->text = w->coins->text;
    });
    wheels.buttons.push_back(Ref<Button>(b));
  }
  wheels.PlayBtn = parts.playButton;

  // Not enough coins: a small window the player closes.
  auto& noCoins =
      MakeModal(e, assets, "NoCoins", parts.canvas->transform(), "Not enough coins", {860, 420});
  Transform& nw = WindowOf(noCoins);
  MakeText(e, "Why", nw, "Collect coins on the road and come back.", 36, {0.5f, 0.5f}, {0, 10},
           {760, 60}, palette::kMuted);
  auto& ok = MakeButton(e, assets, "OK", nw, "OK", {0.5f, 0.5f}, {0, -120}, {280, 100},
                        style::kPlay, style::kPlayText);
  Ref<GameObject> noCoinsRef(noCoins);
  ok.onClick.AddPersistentListener([noCoinsRef] { noCoinsRef->SetActive(false); });
  noCoins.SetActive(false);
  wheels.NoCoins = noCoinsRef;

  // Down to 4:3 the row is wider than the room between Back and PLAY: it rises over them.
  auto& clear = panel.AddComponent<KeepClear>();
  for (const char* button : {"Back", "Play"})
    if (Transform* b = s.Find(button))
      clear.avoid.push_back(Ref<RectTransform>(b->gameObject().GetComponent<RectTransform>()));

  // However the panel goes, the way on to play is open again.
  panel.AddComponent<PlayBackOnLeave>().play = parts.playButton;

  panel.SetActive(false);
  parts.rimPanel = Ref<GameObject>(panel);
}

// The two tool buttons on the left and the switch between their panels.
void BuildTools(Engine& e, Assets& assets, GarageParts& parts) {
  Ref<Transform> garage = parts.canvas->transform().Require("Garage");
  if (!garage) return;
  Transform& s = *garage;
  auto& tools = s.gameObject().AddComponent<game::CustomMainMenuButtons>();
  tools.colorScreen = parts.paintPanel;
  tools.WheelScreen = parts.rimPanel;
  Ref<game::CustomMainMenuButtons> t(tools);
  auto& paint = MakeButton(e, assets, "Paint", s, "Paint", {0, 0.5f}, {200, 90}, {300, 110},
                           style::kButton, style::kButtonText);
  auto& rims = MakeButton(e, assets, "Rims", s, "Rims", {0, 0.5f}, {200, -40}, {300, 110},
                          style::kButton, style::kButtonText);
  paint.onClick.AddPersistentListener([t] {
    game::SoundAndMusicController::ClickIfPresent();
    t->PaintButtonPressed();
  });
  rims.onClick.AddPersistentListener([t] {
    game::SoundAndMusicController::ClickIfPresent();
    t->WheelButtonPressed();
  });
}
}  // namespace

void BuildVehicleSelection(SceneBuilder& b, Assets& assets) {
  Engine& e = b.engine();
  auto parts = std::make_shared<GarageParts>();
  if (RunWideObjectsMissing())
    b.Step("objects for the whole run", [&e, &assets] { BuildRunWideObjects(e, assets); });
  b.Step("showroom", [&e] {
    BuildShowroom(e);
    BuildShowroomCamera(e);
  });
  b.Step("screen", [&e, &assets, parts] {
    MakeEventSystem(e, assets);
    auto& canvas = MakeCanvas(e, "GarageCanvas");
    parts->canvas = Ref<GameObject>(canvas);
    BuildScreen(e, assets, *parts);
  });
  b.Step("paint", [&e, &assets, parts] { BuildPaintPanel(e, assets, *parts); });
  b.Step("rims", [&e, &assets, parts] {
    BuildRimPanel(e, assets, *parts);
    BuildTools(e, assets, *parts);
  });
}

}  // namespace kb::content
