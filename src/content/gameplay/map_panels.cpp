#include "content/gameplay/map_panels.h"

#include <algorithm>
#include <string>

#include "content/assets.h"
#include "content/gameplay/city_map.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/minimap.h"
#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"
#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace kb::content {

namespace {

/// The corner map: under the buttons at the top right, clear of the advert band.
constexpr Vector2 kCornerAt{-160, -435}, kCornerSize{240, 240};
/// Metres across the corner map, and on the full map's picture.
constexpr float kCornerMetres = 260, kFullSide = 760;

/// A masked frame with the map picture in it and pools of markers over the picture.
Minimap::View MapIn(Engine& e, Transform& frame, const std::shared_ptr<Sprite>& city, float scale,
                    int marks, int dots, float markSize) {
  Minimap::View v;
  frame.gameObject().AddComponent<RectMask>();
  auto& map = MakeImage(e, "Map", frame, Color::white(), {0.5f, 0.5f}, {0, 0}, {1, 1});
  map.sprite = city;
  map.raycastTarget = false;
  v.map = Ref<RectTransform>(map.gameObject().GetComponent<RectTransform>());
  v.scale = scale;
  for (int i = 0; i < dots; ++i) {
    auto& d = MakeImage(e, "Dot", map.transform(), Color::rgb8(120, 230, 255), {0.5f, 0.5f}, {0, 0},
                        {markSize * 0.4f, markSize * 0.4f});
    d.raycastTarget = false;
    d.gameObject().SetActive(false);
    v.dots.emplace_back(d);
  }
  for (int i = 0; i < marks; ++i) {
    auto& m = MakeImage(e, "Mark", map.transform(), Color::white(), {0.5f, 0.5f}, {0, 0},
                        {markSize, markSize});
    m.raycastTarget = false;
    m.gameObject().SetActive(false);
    v.marks.emplace_back(m);
  }
  auto& car = MakeImage(e, "Car", map.transform(), Color::white(), {0.5f, 0.5f}, {0, 0},
                        {markSize * 1.1f, markSize * 1.1f});
  car.raycastTarget = false;
  v.car = Ref<RectTransform>(car.gameObject().GetComponent<RectTransform>());
  return v;
}

}  // namespace

Minimap& BuildMaps(Engine& e, Assets& assets, GameplayHud& hud) {
  SpriteBank& sprites = assets.sprites();
  // The whole city is some 740 canvas units across on the maps: 512 pixels draw it
  // sharp on screens up to 720 lines, 1024 on larger ones (the levels that draw sharp).
  // A run started in this scene builds it before the stored level takes over, so the
  // stored level counts as well as the one in force.
  const Services& sv = e.services();
  int level = sv.renderer ? sv.renderer->quality().GetQualityLevel() : 0;
  if (sv.prefs) level = std::max(level, sv.prefs->GetInt(game::GameConstants::QualityLevel, 0));
  const int pixels = level >= 3 ? 1024 : 512;
  auto cityTexture = DrawCityMap(City(), pixels);
  auto city = Sprite::Create(
      cityTexture, {0, 0, static_cast<float>(pixels), static_cast<float>(pixels)}, {}, "city_map");
  Transform& hudRoot = *hud.canvas->transform().Find("Hud");
  Transform& canvas = hud.canvas->transform();

  // The corner map: a tap opens the full map.
  auto& corner = MakeAnchored(e, "Minimap", hudRoot, {1, 1}, kCornerAt, kCornerSize);
  auto& back = corner.AddComponent<Image>();
  back.color = Color::rgb8(20, 24, 36, 230);
  Button& open = corner.AddComponent<Button>();
  auto& minimap = hudRoot.gameObject().AddComponent<Minimap>();
  minimap.corner = MapIn(e, corner.transform(), city, kCornerSize.x / kCornerMetres, 12, 40, 22);
  minimap.corner.followsCar = true;
  minimap.corner.dotStep = 10;
  auto& edge = MakeImage(e, "Edge", corner.transform(), Color::rgb8(200, 210, 230), {0.5f, 0.5f},
                         {0, 0}, kCornerSize);
  edge.sprite = sprites.Get(SpriteBank::kFrame);
  edge.type = Image::Type::Sliced;
  edge.raycastTarget = false;

  // The full map, north up, with its legend; a tap anywhere closes it.
  auto& shade = MakePanel(e, "FullMap", canvas, Color::rgb8(0, 0, 0, 200));
  Button& close = shade.AddComponent<Button>();
  auto& card = MakeAnchored(e, "Card", shade.transform(), {0.5f, 0.5f}, {0, 0}, {1400, 880});
  auto& cardImg = card.AddComponent<Image>();
  cardImg.sprite = sprites.Get(SpriteBank::kPanel);
  cardImg.type = Image::Type::Sliced;
  cardImg.color = palette::kPanel;
  auto& frame = MakeAnchored(e, "MapFrame", card.transform(), {0, 0.5f}, {40 + kFullSide / 2, 0},
                             {kFullSide, kFullSide});
  frame.AddComponent<Image>().color = Color::rgb8(20, 24, 36);
  minimap.full = MapIn(e, frame.transform(), city, kFullSide / (2 * kCityMapHalf), 12, 90, 26);
  minimap.full.followsCar = false;
  minimap.full.dotStep = 14;
  auto& legend = MakeAnchored(e, "Legend", card.transform(), {1, 0.5f}, {-300, 0}, {520, 760});
  MakeText(e, "Title", legend.transform(), "Map", 56, {0.5f, 1}, {0, -40}, {500, 70},
           palette::kAccent)
      .bold = true;
  float y = -130;
  auto row = [&](const std::shared_ptr<Sprite>& icon, const Color& color,
                 const std::string& label) {
    auto& r = MakeAnchored(e, "Row", legend.transform(), {0.5f, 1}, {0, y}, {500, 56});
    auto& img = MakeImage(e, "Icon", r.transform(), color, {0, 0.5f}, {28, 0}, {40, 40});
    img.sprite = icon;
    img.raycastTarget = false;
    MakeText(e, "Label", r.transform(), label, 32, {0, 0.5f}, {290, 0}, {420, 50}, palette::kText,
             TextAnchor::MiddleLeft)
        .raycastTarget = false;
    y -= 62;
  };
  const char* shapeNames[] = {SpriteBank::kMapCircle,   SpriteBank::kMapSquare,
                              SpriteBank::kMapTriangle, SpriteBank::kMapCross,
                              SpriteBank::kMapDiamond,  SpriteBank::kMapRing,
                              SpriteBank::kMapTarget};
  for (const char* n : shapeNames) minimap.shapes.push_back(sprites.Get(n));
  minimap.dot = sprites.Get(SpriteBank::kMapDot);
  for (Minimap::View* v : {&minimap.corner, &minimap.full})
    v->car->gameObject().GetComponent<Image>()->sprite = sprites.Get(SpriteBank::kMapArrow);
  row(sprites.Get(SpriteBank::kMapArrow), Color::white(), "You");
  for (MapMark m : Minimap::AllMarks())
    row(minimap.shapes[Minimap::MarkShape(m)], Minimap::MarkColor(m), Minimap::MarkLabel(m));
  row(minimap.dot, Color::rgb8(120, 230, 255), "The way there");
  // Two lines: as one they ran past the legend's width and broke in the middle of a key.
  MakeText(e, "Keys", legend.transform(), "M, a tap or Back: close\nN: corner map north up", 24,
           {0.5f, 0}, {0, 40}, {500, 64}, palette::kMuted);
  shade.SetActive(false);
  minimap.fullMap = Ref<GameObject>(shade);

  Ref<Minimap> self(minimap);
  open.onClick.AddPersistentListener([self] {
    if (self) self->OpenFullMap();
  });
  close.onClick.AddPersistentListener([self] {
    if (self) self->CloseFullMap();
  });
  // The blackout stays the last child so that it covers the maps too.
  hud.blackout->transform().SetSiblingIndex(canvas.childCount() - 1);
  return minimap;
}

}  // namespace kb::content
