// Layout of rectangles against canvases scaled to different screens.

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "support/recorder.h"
#include "ui_fixture.h"

namespace kb::test {
namespace {

// One row of the table. The fields are filled by position, so their order here must match the rows
// below. The two expectations use different units: expectPixels already has the canvas scale
// applied, expectWidth has not.
struct LayoutCase {
  const char* what;
  int width, height;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  UiRect expectPixels;  // on screen, bottom-left origin
  float expectWidth;    // rect().width, canvas units
};

// matchWidthOrHeight 0.5: 1280x720 scales by 2/3, 2400x1080 by sqrt(1.25).
const float kWide = std::sqrt(1.25f);

// Adds nothing to the parameter, because the screen size differs from row to row and each test
// body has to build its own UiScene from it.
class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesTheRectangle) {
  const LayoutCase& c = GetParam();
  UiScene s(c.width, c.height);
  // Rect() anchors at a single point, so the rectangle starts out with zeros and its fields are
  // then set directly. That lets anchorMin and anchorMax differ, which the stretched rows and the
  // bottom bar need.
  auto& rt = s.Rect("W", {0, 0}, {0, 0}, {0, 0});
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.anchoredPosition = c.position;
  rt.sizeDelta = c.sizeDelta;
  UiRect r = rt.screenRect();
  EXPECT_NEAR(r.x, c.expectPixels.x, 0.01f) << c.what;
  EXPECT_NEAR(r.y, c.expectPixels.y, 0.01f) << c.what;
  EXPECT_NEAR(r.width, c.expectPixels.width, 0.01f) << c.what;
  EXPECT_NEAR(r.height, c.expectPixels.height, 0.01f) << c.what;
  // Width in canvas units, before scaling. The centred box stays 200 here on all three screens,
  // while its pixel width goes from 200 to 133.3 at 720p.
  EXPECT_NEAR(rt.rect().width, c.expectWidth, 0.01f) << c.what;
}

// Expected pixels are canvas units times the scale. "corner 720p", at 2/3: the right edge is 10
// units in and the left edge 310, so x is 1280 - 310 / 1.5 = 1073.3, and 300 units become 200
// pixels. For stretched rows sizeDelta is added to the span between the anchors: 1920 - 40 = 1880
// units, the same at 720p because 1280 / (2/3) is 1920 again. The wide screen is 2400 / 1.118 =
// 2146.6 units across, so 2106.6 remain.
INSTANTIATE_TEST_SUITE_P(
    ThreeScreens, LayoutTable,
    ::testing::Values(
        // A 200x100 box at the centre.
        LayoutCase{"centre 1080p",
                   1920,
                   1080,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {860, 490, 200, 100},
                   200},
        LayoutCase{"centre 720p",
                   1280,
                   720,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {640 - 200 / 3.f, 360 - 100 / 3.f, 400 / 3.f, 200 / 3.f},
                   200},
        LayoutCase{"centre wide",
                   2400,
                   1080,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {1200 - 100 * kWide, 540 - 50 * kWide, 200 * kWide, 100 * kWide},
                   200},
        // Stretched over the screen with a 20-unit margin: its width follows the screen.
        LayoutCase{"stretch 1080p",
                   1920,
                   1080,
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {0, 0},
                   {-40, -40},
                   {20, 20, 1880, 1040},
                   1880},
        LayoutCase{"stretch 720p",
                   1280,
                   720,
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {0, 0},
                   {-40, -40},
                   {40 / 3.f, 40 / 3.f, 1280 - 80 / 3.f, 720 - 80 / 3.f},
                   1880},
        LayoutCase{"stretch wide",
                   2400,
                   1080,
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {0, 0},
                   {-40, -40},
                   {20 * kWide, 20 * kWide, 2400 - 40 * kWide, 1080 - 40 * kWide},
                   2400 / kWide - 40},
        // Pinned to the top-right corner by its own top-right corner, 10 units in.
        LayoutCase{"corner 1080p",
                   1920,
                   1080,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {300, 80},
                   {1610, 990, 300, 80},
                   300},
        LayoutCase{"corner 720p",
                   1280,
                   720,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {300, 80},
                   {1280 - 310 / 1.5f, 720 - 90 / 1.5f, 200, 80 / 1.5f},
                   300},
        LayoutCase{"corner wide",
                   2400,
                   1080,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {300, 80},
                   {2400 - 310 * kWide, 1080 - 90 * kWide, 300 * kWide, 80 * kWide},
                   300},
        // A bottom bar: full width, 120 high, sitting on the bottom edge.
        LayoutCase{"bottom bar wide",
                   2400,
                   1080,
                   {0, 0},
                   {1, 0},
                   {.5f, 0},
                   {0, 0},
                   {0, 120},
                   {0, 0, 2400, 120 * kWide},
                   2400 / kWide}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // names must be unique within the suite. "centre 1080p" becomes "centre_1080p", so a new row
      // needs its own text in `what`, without other punctuation.
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(Layout, ChildrenLayOutInsideTheirParent) {
  UiScene s(1280, 720);
  auto& panel = s.Rect("Panel", {0.5f, 0.5f}, {300, 0}, {600, 400});
  // Right half of the panel, inset by 10.
  auto& half = s.Rect("Half", {0, 0}, {0, 0}, {0, 0}, &panel.gameObject());
  // The anchors span the right half of the 600x400 panel, 300x400 units. The negative sizeDelta
  // takes 20 off each direction, leaving 280x380.
  half.anchorMin = {0.5f, 0};
  half.anchorMax = {1, 1};
  half.sizeDelta = {-20, -20};
  EXPECT_NEAR(half.rect().width, 280, 1e-3);
  EXPECT_NEAR(half.rect().height, 380, 1e-3);
  // Panel centre at canvas x 300 -> pixel 640 + 200; the half spans canvas 310..590.
  UiRect px = half.screenRect();
  // At 1280x720 a canvas unit is 1/1.5 pixel, so the left edge falls at 640 + 206.7 = 846.7 and
  // the width is 186.7.
  EXPECT_NEAR(px.x, 640 + 310 / 1.5f, 1e-2);
  EXPECT_NEAR(px.width, 280 / 1.5f, 1e-2);
}

TEST(Layout, TurnedAndScaledRectanglesHitWhereTheyAreDrawn) {
  UiScene s;
  auto& rt = s.Rect("Bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
  rt.transform().setLocalEulerAngles({0, 0, 90});
  // The screen is 1920x1080, so one unit is one pixel. Turned by 90 degrees, the 400x40 bar
  // reaches 200 up and down from the centre (960, 540) but only 20 to each side. A point 150 above
  // is therefore inside and one 150 to the right outside; a test that ignored the turn would
  // answer the other way round.
  EXPECT_TRUE(rt.ContainsScreenPoint({960, 540 + 150}));
  EXPECT_FALSE(rt.ContainsScreenPoint({960 + 150, 540}));
  // The turn is undone first, so that the long side lies along x again and the halved width can be
  // read from screenRect().
  rt.transform().setLocalRotation(Quaternion::identity());
  rt.transform().setLocalScale({0.5f, 0.5f, 1});
  EXPECT_NEAR(rt.screenRect().width, 200, 1e-3);
  // The rectangle's own scale changes what is drawn, 400 * 0.5 = 200, but not its layout width.
  EXPECT_NEAR(rt.rect().width, 400, 1e-3);
}

TEST(Layout, ActivePanelsListsShownTopLevelChildrenInDrawOrder) {
  UiScene s;
  s.Rect("Menu", {.5f, .5f}, {}, {10, 10});
  auto& hidden = s.Rect("Settings", {.5f, .5f}, {}, {10, 10});
  hidden.gameObject().SetActive(false);
  // Loading is created while the arguments are evaluated, so it comes after Menu and Settings.
  // Inner is its child, not the canvas's, and so must not appear in the list.
  s.Rect("Inner", {.5f, .5f}, {}, {10, 10},
         &s.Rect("Loading", {.5f, .5f}, {}, {10, 10}).gameObject());
  GameObject& top = s.engine.CreateObject("Overlay");
  top.AddComponent<RectTransform>();
  top.AddComponent<Canvas>().sortingOrder = 5;
  s.Rect("Fade", {.5f, .5f}, {}, {10, 10}, &top);
  // Created last but expected first: with sortingOrder -1 it draws beneath the others, which shows
  // that the list follows the sorting order and not the order of creation.
  GameObject& under = s.engine.CreateObject("Back");
  under.AddComponent<RectTransform>();
  under.AddComponent<Canvas>().sortingOrder = -1;
  s.Rect("Sky", {.5f, .5f}, {}, {10, 10}, &under);

  std::vector<std::string> want = {"Back/Sky", "Canvas/Menu", "Canvas/Loading", "Overlay/Fade"};
  EXPECT_EQ(s.ui.ActivePanels(), want);
  // Menu and Loading are still active themselves, yet they drop out with their canvas, while the
  // panels of the other two canvases stay.
  s.canvasObject->SetActive(false);
  want = {"Back/Sky", "Overlay/Fade"};
  EXPECT_EQ(s.ui.ActivePanels(), want);
}

}  // namespace
}  // namespace kb::test
