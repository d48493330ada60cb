#include "content/menus/city_backdrop.h"

#include <cstdint>

#include "content/menus/menu_style.h"
#include "content/ui/ui_kit.h"

namespace kb::content {

namespace {
// A small fixed generator, so the skyline is the same in every run.
struct Dice {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

Image& Block(Engine& e, const std::string& name, Transform& parent, const Color& c, Vector2 pos,
             Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
  auto& img = MakeImage(e, name, parent, c, anchor, pos, size);
  img.raycastTarget = false;
  return img;
}

Image& Rounded(Engine& e, Assets& assets, const std::string& name, Transform& parent,
               const Color& c, Vector2 pos, Vector2 size) {
  auto& img = Block(e, name, parent, c, pos, size);
  img.sprite = assets.sprites().Get(SpriteBank::kPanel);
  img.type = Image::Type::Sliced;
  return img;
}

// Canvas units across the backdrop: wider than the reference screen, so that a 21:9 screen
// (or wider, up to 32:9) sees sky, city and road out to its edges.
constexpr float kWidth = 2800;
// Canvas units the backdrop reaches past the reference screen's top and bottom edges
// (a 4:3 screen shows about 85 more on each).
constexpr float kOver = 200;

void Skyline(Engine& e, Transform& parent, Dice& dice, const Color& color, float baseY, float minH,
             float maxH, float minW, float maxW, bool windows) {
  float x = -kWidth / 2;
  int n = 0;
  while (x < kWidth / 2) {
    const float w = dice.range(minW, maxW);
    const float h = dice.range(minH, maxH);
    const std::string name = "Building" + std::to_string(n++);
    auto& b = Block(e, name, parent, color, {x + w * 0.5f, baseY + h * 0.5f}, {w, h});
    if (windows) {
      // Rows of windows, some lit.
      const float cell = 34;
      const int cols = static_cast<int>((w - 24) / cell);
      const int rows = static_cast<int>((h - 40) / 44);
      const float left = -(cols - 1) * cell * 0.5f;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          if (dice.next() > 0.34f) continue;
          Block(e, "Window", b.transform(), menu_style::kWindow,
                {left + c * cell, h * 0.5f - 40 - r * 44.0f}, {16, 22});
        }
    }
    x += w + dice.range(4, 26);
  }
}

void Car(Engine& e, Assets& assets, Transform& parent, Vector2 at) {
  auto& car = MakeAnchored(e, "Car", parent, {0.5f, 0.5f}, at, {460, 200});
  const Color body = Color::rgb8(226, 72, 58);
  const Color glass = Color::rgb8(120, 170, 210, 230);
  Rounded(e, assets, "Cabin", car.transform(), Color::rgb8(196, 58, 48), {-20, 40}, {250, 96});
  Rounded(e, assets, "RearWindow", car.transform(), glass, {-78, 44}, {96, 60});
  Rounded(e, assets, "FrontWindow", car.transform(), glass, {36, 44}, {104, 60});
  Rounded(e, assets, "Body", car.transform(), body, {0, -18}, {460, 92});
  Block(e, "Stripe", car.transform(), Color::rgb8(255, 236, 220, 200), {0, -8}, {400, 8});
  Rounded(e, assets, "Headlight", car.transform(), Color::rgb8(255, 236, 150), {214, -6}, {26, 22});
  Rounded(e, assets, "TailLight", car.transform(), Color::rgb8(255, 60, 60), {-218, -6}, {18, 22});
  for (float x : {-140.0f, 140.0f}) {
    auto& wheel = MakeAnchored(e, "Wheel", car.transform(), {0.5f, 0.5f}, {x, -64}, {100, 100});
    // Rings inside rings make the tyre; the rim shows its spokes.
    for (float d : {100.0f, 84.0f, 68.0f}) {
      auto& tyre = Block(e, "Tyre", wheel.transform(), Color::rgb8(18, 18, 22), {0, 0}, {d, d});
      tyre.sprite = assets.sprites().Get(SpriteBank::kRing);
    }
    auto& rim = Block(e, "Rim", wheel.transform(), Color::rgb8(196, 202, 212), {0, 0}, {58, 58});
    rim.sprite = assets.sprites().Get(SpriteBank::kSteeringWheel);
  }
}
}  // namespace

GameObject& MakeCityBackdrop(Engine& e, Assets& assets, Transform& canvas, bool withCar) {
  auto& root = MakeStretched(e, "Backdrop", canvas);
  Transform& t = root.transform();
  // Sky: bands from the deep blue above to the violet glow over the roofs.
  constexpr int kBands = 18;
  for (int i = 0; i < kBands; ++i) {
    const float k = static_cast<float>(i) / (kBands - 1);
    const float h = 1080.0f / kBands;
    Block(e, "Sky", t, Color::Lerp(menu_style::kSkyLow, menu_style::kSky, k),
          {0, -540 + h * (i + 0.5f)}, {kWidth, h + 1});
  }
  // A 4:3 screen is taller than the reference one: the sky goes on above it.
  Block(e, "SkyTop", t, menu_style::kSky, {0, 540 + kOver / 2}, {kWidth, kOver + 1});
  Dice dice{20240611u};
  auto& far = MakeStretched(e, "FarCity", t);
  Skyline(e, far.transform(), dice, menu_style::kCity, -360, 260, 560, 90, 180, false);
  auto& near = MakeStretched(e, "NearCity", t);
  Skyline(e, near.transform(), dice, menu_style::kCityNear, -360, 140, 360, 120, 240, true);
  // The road and its kerb.
  // The road's lower edge below the reference screen's, for the same taller screen.
  Block(e, "Road", t, menu_style::kRoad, {0, -450 - kOver / 2}, {kWidth, 180 + kOver});
  Block(e, "Kerb", t, menu_style::kKerb, {0, -356}, {kWidth, 12});
  for (float x = -kWidth / 2 + 100; x < kWidth / 2; x += 200)
    Block(e, "Lane", t, menu_style::kLane, {x, -470}, {100, 10});
  if (withCar) Car(e, assets, t, {-520, -362});
  return root;
}

}  // namespace kb::content
