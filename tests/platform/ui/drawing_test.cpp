// What the UI hands the renderer: fills, sliced frames, texts, draw grouping and the
// immediate-mode boxes.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_atlas.h"
#include "support/recorder.h"
#include "ui_fixture.h"

namespace kb::test {
namespace {

// Area covered by the batch's triangles, in pixels.
float CoveredArea(const ScreenBatch& b) {
  // Half the cross product of two edges is a triangle's area, and fabs makes the winding
  // irrelevant: (0,0), (300,0), (0,200) gives 30000. Overlapping triangles count twice, so the sum
  // equals the visible area only when nothing overlaps.
  float area = 0;
  // Writing i + 2 < size() rather than subtracting from the unsigned size keeps an empty batch
  // from wrapping round; it gives area 0.
  for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
    const ScreenVertex& p = b.vertices[b.indices[i]];
    const ScreenVertex& q = b.vertices[b.indices[i + 1]];
    const ScreenVertex& r = b.vertices[b.indices[i + 2]];
    area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return area;
}

// One row of the fill table. The expected coverage is kept apart from the amount because the two
// differ once the amount is clamped, as in the row with 2.0 and 1.
struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float coverage;
};

// Radial fills sweep by angle; at eighths of a turn the covered share equals the amount.
class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, CoversItsShareOfTheRectangle) {
  const FillCase& c = GetParam();
  UiScene s;
  Image& ring = s.Panel("Ring", {0, 0}, {300, 200});
  ring.type = Image::Type::Filled;
  ring.fillMethod = c.method;
  ring.fillOrigin = c.origin;
  ring.fillClockwise = c.clockwise;
  ring.setFillAmount(c.amount);
  s.Frame();
  // The whole batch is measured, so the ring has to be the only thing drawn. An amount of 0.25
  // must cover 15000 of the 60000 pixels.
  EXPECT_NEAR(CoveredArea(s.ui.lastBatch()) / (300 * 200), c.coverage, 1e-4);
}

// The rectangle is not square, so an eighth is not 45 degrees in pixels. It is the triangle
// between the centre, the middle of a side and a corner: 150 * 100 / 2 = 7500, which is 0.125 of
// 60000.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTable,
    ::testing::Values(FillCase{Image::FillMethod::Radial360, 0, true, 0, 0},
                      FillCase{Image::FillMethod::Radial360, 0, true, 0.25f, 0.25f},
                      FillCase{Image::FillMethod::Radial360, 0, true, 0.5f, 0.5f},
                      FillCase{Image::FillMethod::Radial360, 0, true, 1, 1},
                      FillCase{Image::FillMethod::Radial360, 2, false, 0.125f, 0.125f},
                      FillCase{Image::FillMethod::Radial360, 3, true, 0.375f, 0.375f},
                      FillCase{Image::FillMethod::Horizontal, 0, true, 0.3f, 0.3f},
                      FillCase{Image::FillMethod::Vertical, 1, true, 2.0f, 1}));

TEST(Fills, RadialSweepStartsAtTheOriginAndTurnsTheRightWay) {
  UiScene s;
  Image& ring = s.Panel("Ring", {0, 0}, {200, 200});
  ring.type = Image::Type::Filled;
  ring.setFillAmount(0.25f);  // from the bottom, clockwise: the lower-left quarter
  s.Frame();
  // The extremes start far outside the screen so that the first vertex replaces them; if nothing
  // is drawn they stay there and the checks fail.
  float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (auto& v : s.ui.lastBatch().vertices) {
    minX = std::fmin(minX, v.x), maxX = std::fmax(maxX, v.x), maxY = std::fmax(maxY, v.y);
  }
  // The ring is centred at (960, 540) and 200 wide, so its left edge is at 860. With y pointing
  // up, a lower-left quarter reaches no further than the centre in x and y.
  EXPECT_NEAR(minX, 860, 1e-3);
  EXPECT_NEAR(maxX, 960, 1e-3);
  EXPECT_NEAR(maxY, 540, 1e-3);
  EXPECT_FLOAT_EQ(ring.fillAmount(), 0.25f);
  ring.setFillAmount(-3);
  EXPECT_FLOAT_EQ(ring.fillAmount(), 0);
}

TEST(Sliced, BorderKeepsItsSizeAndFillCentreDropsTheMiddle) {
  UiScene s;
  auto tex = std::make_shared<Texture2D>(64, 64);
  // The sprite has a 16 pixel border on each side of its 64 x 64 area.
  auto sprite = Sprite::Create(tex, {0, 0, 64, 64}, {16, 16, 16, 16});
  Image& frame = s.Panel("Frame", {0, 0}, {400, 200});
  frame.sprite = sprite;
  frame.type = Image::Type::Sliced;
  s.Frame();
  // The slices together must cover the frame exactly, with neither gaps nor overlaps: 80000
  // pixels.
  EXPECT_NEAR(CoveredArea(s.ui.lastBatch()), 400 * 200, 1e-2);
  EXPECT_EQ(s.ui.lastBatch().draws.size(), 1u);
  EXPECT_EQ(s.ui.lastBatch().draws[0].texture, tex->id());
  frame.fillCenter = false;
  s.Frame();
  // The border stays 16 pixels wide however large the frame is, so the middle is 400 - 32 = 368 by
  // 200 - 32 = 168. Dropping it leaves 80000 - 61824 = 18176.
  EXPECT_NEAR(CoveredArea(s.ui.lastBatch()), 400 * 200 - 368 * 168, 1e-2);
}

TEST(Texts, GlyphsStayInsideTheirBoxAndWrap) {
  UiScene s;
  auto& rt = s.Rect("Objective", {0.5f, 0.5f}, {0, 0}, {300, 200});
  Text& t = rt.gameObject().AddComponent<Text>();
  t.text = "Reach the checkpoint before the time runs out";
  t.fontSize = 30;
  t.alignment = TextAnchor::MiddleCenter;
  s.Frame();
  const ScreenBatch& b = s.ui.lastBatch();
  ASSERT_FALSE(b.vertices.empty());
  UiRect box = rt.screenRect();
  float y0 = 1e9f, y1 = -1e9f;
  for (auto& v : b.vertices) {
    EXPECT_GE(v.x, box.x - 1);
    EXPECT_LE(v.x, box.x + box.width + 1);
    y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
  }
  // Glyphs of size 30 on a single line cannot span more than 60 pixels in height.
  EXPECT_GT(y1 - y0, 2 * 30) << "the sentence wraps onto several lines";
  // Without wrapping one long line runs past the box.
  t.wrap = false;
  s.Frame();
  float x1 = -1e9f;
  for (auto& v : s.ui.lastBatch().vertices) x1 = std::fmax(x1, v.x);
  EXPECT_GT(x1, box.x + box.width + 50);
}

// Labels keep their layout from frame to frame: each change that moves the glyphs must
// still show in the very next frame.
TEST(Texts, ALabelIsLaidOutAgainWhenItsTextSizeOrBoxChanges) {
  UiScene s;
  auto& rt = s.Rect("Coins", {0.5f, 0.5f}, {0, 0}, {400, 300});
  Text& t = rt.gameObject().AddComponent<Text>();
  t.text = "12";
  t.fontSize = 20;
  // Each call draws exactly one frame before measuring, so a layout that is renewed a frame late
  // shows up as a failure.
  auto extent = [&] {
    s.Frame();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& v : s.ui.lastBatch().vertices)
      x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x), y0 = std::fmin(y0, v.y),
      y1 = std::fmax(y1, v.y);
    return std::pair<float, float>{x1 - x0, y1 - y0};
  };
  auto [w, h] = extent();
  EXPECT_EQ(extent().first, w) << "unchanged: the same glyphs";
  t.text = "12345";
  auto [w5, h5] = extent();
  // Five digits against two: a layout kept from the old text would still have the old width.
  EXPECT_GT(w5, w * 2);
  t.fontSize = 40;
  auto [wBig, hBig] = extent();
  // Doubling the font size should about double the width; 1.7 leaves slack for glyph metrics that
  // do not scale exactly.
  EXPECT_GT(wBig, w5 * 1.7f);
  t.text = "one two three four five six";
  const float oneLine = extent().second;
  rt.sizeDelta = {120, 300};  // a narrower box wraps onto more lines
  EXPECT_GT(extent().second, oneLine * 2);
  (void)h, (void)h5, (void)hBig;
}

TEST(Texts, AMissingFontIsOneErrorAndTextsStillLayOut) {
  LogCapture log;
  Font font("/nonexistent/DejaVuSans.ttf");
  // A missing file does not throw: the font is built, reports itself as not ok and logs its error
  // straight away.
  EXPECT_FALSE(font.ok());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("fonts-dejavu-core"), std::string::npos) << log.errors[0];
  UiAtlas atlas;
  // Asking a failed font for a glyph is allowed and gives one without a valid atlas region.
  EXPECT_FALSE(font.GetGlyph('A', 20, atlas).region.valid());
  TextLayout l = TextLayout::Build(font, U"two words", 20, 60);
  // The break at the space shows that characters still take up width without a font; with zero
  // widths both words would fit on one line.
  EXPECT_EQ(l.lines().size(), 2u);
}

TEST(Texts, BestFitShrinksALongTextToItsBox) {
  UiScene s;
  auto& rt = s.Rect("Title", {0.5f, 0.5f}, {0, 0}, {200, 40});
  Text& t = rt.gameObject().AddComponent<Text>();
  t.text = "MISSION COMPLETED";
  // With wrapping off, the text can only fit the 200 pixel box by getting smaller.
  t.wrap = false;
  t.bestFit = true;
  t.minSize = 8;
  t.maxSize = 60;
  s.Frame();
  float x0 = 1e9f, x1 = -1e9f;
  for (auto& v : s.ui.lastBatch().vertices) x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x);
  EXPECT_LE(x1 - x0, 201);
  EXPECT_GT(x1 - x0, 150) << "fits snugly, not at the minimum size";
}

TEST(Batching, AHudOfPanelsAndTextsDrawsInTwoCalls) {
  UiScene s;
  for (int i = 0; i < 10; ++i) {
    // Slots are 160 wide and 170 apart, so none overlap. That is what lets panels and labels of
    // different slots be grouped freely.
    Image& slot = s.Panel("Slot" + std::to_string(i), {-800.f + i * 170, 400}, {160, 80});
    slot.color = Color(0, 0, 0, 0.5f);
    auto& label = s.Rect("Value", {0.5f, 0.5f}, {}, {150, 60}, &slot.gameObject());
    label.gameObject().AddComponent<Text>().text = std::to_string(i * 100);
  }
  s.Frame();
  // Plain panels share the font atlas's white block: one texture, one draw.
  EXPECT_EQ(s.ui.lastBatch().draws.size(), 1u);

  auto tex = std::make_shared<Texture2D>(8, 8);
  for (int i = 0; i < 5; ++i)
    s.Panel("Icon" + std::to_string(i), {-800.f + i * 170, 200}, {60, 60}).sprite =
        std::make_shared<Sprite>(tex);
  s.Frame();
  // Each icon has its own Sprite but all share one texture, and that makes them a single draw.
  // Their row lies clear of the slots, so no overlap forces a further split.
  EXPECT_EQ(s.ui.lastBatch().draws.size(), 2u);
}

TEST(Batching, OverlapsKeepTheDrawOrder) {
  UiScene s;
  auto tex = std::make_shared<Texture2D>(8, 8);
  Image& under = s.Panel("Under", {0, 0}, {100, 100});
  Image& photo = s.Panel("Photo", {0, 0}, {80, 80});
  photo.sprite = std::make_shared<Sprite>(tex);
  Image& over = s.Panel("Over", {0, 0}, {60, 60});
  over.color = Color::red();
  s.Frame();
  const auto& d = s.ui.lastBatch().draws;
  // Under and Over share a texture, but Photo lies between them and overlaps both. Merging the two
  // would put one of them on the wrong side of the photo, so three draws are needed.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].texture, tex->id());
  EXPECT_EQ(d[0].texture, d[2].texture);
  (void)under;
}

class HelpBox : public Behaviour {
  KB_BEHAVIOUR(HelpBox)
 public:
  void OnGUI() override {
    // Immediate-mode rectangles count y down from the top of the screen: 0 to 80 here is 1080 down
    // to 1000 in the batch's coordinates.
    Gui::Box({0, 0, 300, 80}, "Press 'C' to switch cameras\nPress 'H' to hide help");
  }
};

TEST(ImmediateMode, BoxesDrawAfterTheRetainedUiAtTheTopLeft) {
  UiScene s;
  s.Panel("Fullscreen", {0, 0}, {1920, 1080}).color = Color::blue();
  GameObject& car = s.engine.CreateObject("car");
  car.AddComponent<HelpBox>();
  s.Frame();
  ASSERT_EQ(s.ui.lastGuiBoxes().size(), 1u);
  EXPECT_EQ(s.ui.lastGuiBoxes()[0].text, "Press 'C' to switch cameras\nPress 'H' to hide help");
  const ScreenBatch& b = s.ui.lastBatch();
  // The last vertices are the box's text, inside 0..300 x 1000..1080 (y up).
  const ScreenVertex& last = b.vertices.back();
  EXPECT_GT(last.y, 1000);
  EXPECT_LT(last.x, 300);
  // The blue panel comes first even though the box overlaps it.
  EXPECT_EQ(b.vertices.front().color, Color::blue());

  car.SetActive(false);
  s.Frame();
  // An inactive object's OnGUI is not run, and the list of boxes starts afresh each frame.
  EXPECT_TRUE(s.ui.lastGuiBoxes().empty());
  // A behaviour added later to an object already seen takes part from the next frame.
  s.canvasObject->AddComponent<HelpBox>();
  s.Frame();
  EXPECT_EQ(s.ui.lastGuiBoxes().size(), 1u);

  LogCapture log;
  Gui::Box({0, 0, 10, 10}, "outside");
  Gui::Box({0, 0, 10, 10}, "outside");
  // Outside OnGUI a box is an error, logged once although the call is made twice.
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace kb::test
