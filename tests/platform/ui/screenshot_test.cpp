// A test canvas drawn with real GL offscreen: panel, texts, buttons, a half-filled ring.
// Skips where no GL context can be made.

#include <gtest/gtest.h>

#include <cmath>

#include "offscreen_shot.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/ui.h"
#include "ui_fixture.h"

namespace kb::test {
namespace {

std::shared_ptr<Sprite> RingSprite() {
  auto tex = std::make_shared<Texture2D>(128, 128, Color::clear());
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
      float a = Mathf::Clamp01(0.5f - std::fabs(d - 52) + 10);
      tex->SetPixel(x, y, Color(1, 1, 1, a));
    }
  tex->Apply();
  return std::make_shared<Sprite>(tex);
}

TEST(Screenshot, TestCanvasLooksRight) {
  UiScene s(640, 360);
  Image& bg = s.Panel("Background", {0, 0}, {1920, 1080});
  bg.color = Color::rgb8(18, 22, 34);
  Image& panel = s.Panel("Panel", {-300, 0}, {1000, 800});
  panel.color = Color::rgb8(40, 60, 110);
  auto& title = s.Rect("Title", {0.5f, 1}, {0, -90}, {900, 120}, &panel.gameObject());
  Text& t = title.gameObject().AddComponent<Text>();
  t.text = "MISSION COMPLETE";
  t.fontSize = 64;
  t.bold = true;
  t.color = Color::white();
  t.alignment = TextAnchor::MiddleCenter;
  Button& next = s.MakeButton("Next", {-220, -250}, {380, 140}, &panel.gameObject());
  next.targetGraphic->color = Color::rgb8(255, 183, 3);
  Button& home = s.MakeButton("Home", {220, -250}, {380, 140}, &panel.gameObject());
  home.targetGraphic->color = Color::rgb8(255, 183, 3);
  home.setInteractable(false);
  for (Button* b : {&next, &home}) {
    auto& label = s.Rect("Label", {0.5f, 0.5f}, {}, {360, 120}, &b->gameObject());
    Text& lt = label.gameObject().AddComponent<Text>();
    lt.text = b == &next ? "NEXT" : "HOME";
    lt.fontSize = 60;
    lt.alignment = TextAnchor::MiddleCenter;
    lt.color = Color::black();
  }
  Image& ring = s.Panel("ParkingRing", {600, 0}, {500, 500});
  ring.sprite = RingSprite();
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.setFillAmount(0.5f);
  ring.color = Color::green();

  OffscreenShot shot = DrawOffscreen(s.engine, s.ui, 640, 360, "ui_test_canvas");
  if (!shot.ok) GTEST_SKIP() << "no offscreen GL context can be made here: " << shot.why;
  ASSERT_EQ(shot.width, 640);

  auto px = [&](Vector2 canvasPoint) {
    Vector2 p = s.Pixel(canvasPoint);
    return shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto near = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f &&
           std::fabs(a.b - b.b) < 0.05f;
  };
  EXPECT_TRUE(near(px({-300, 100}), Color::rgb8(40, 60, 110))) << "panel";
  EXPECT_TRUE(near(px({-900, 480}), Color::rgb8(18, 22, 34))) << "background";
  // The enabled button shows its colour at a corner, the disabled one a dimmed blend.
  EXPECT_TRUE(near(px({-390, -300}), Color::rgb8(255, 183, 3))) << "next button";
  Color dim = px({50, -300});
  EXPECT_LT(dim.r, 0.85f);
  EXPECT_GT(dim.r, 0.4f);
  // The title is white text on one line across the top of the panel.
  int white = 0, above = 0;
  for (int y = 250; y <= 370; y += 3)
    for (int x = -700; x <= 100; x += 3)
      white += px({static_cast<float>(x), static_cast<float>(y)}).r > 0.9f;
  for (int x = -700; x <= 100; x += 3) above += px({static_cast<float>(x), 200}).r > 0.9f;
  EXPECT_GT(white, 200);
  EXPECT_EQ(above, 0);
  // Half a ring from the bottom, clockwise: its left side is drawn, its right is not.
  EXPECT_GT(px({600 - 208, 0}).g, 0.8f);
  EXPECT_LT(px({600 + 208, 0}).g, 0.2f);
  EXPECT_GT(px({570, 208}).g, 0.8f) << "reaches the top";
  EXPECT_TRUE(near(px({600, 0}), Color::rgb8(18, 22, 34))) << "the ring's hole";
}

}  // namespace
}  // namespace kb::test
