// Paint: the sliders repaint every body material in the scene and store the colour; a car
// created later repaints itself from it; a colour never chosen leaves the paint alone.
#include <gtest/gtest.h>

#include "game/garage/ApplyVehicleColor.h"
#include "game/garage/ColorSelection.h"
#include "garage_fixture.h"

namespace kb::game {
namespace {

using test::GarageWorld;

// Three sliders with a ColorSelection behind them. Only the red one has a listener, so tests
// change the paint by moving red, while green and blue supply the values they were built with.
struct PaintScreen {
  explicit PaintScreen(GarageWorld& g) {
    auto slider = [&](const char* name, float v) {
      auto& s = g.Plain(name).AddComponent<Slider>();
      // Set without notification, so building the screen neither paints nor stores anything.
      s.SetValueWithoutNotify(v);
      return Ref<Slider>(s);
    };
    paint = &g.Plain("Paint").AddComponent<ColorSelection>();
    paint->redSlider = slider("R", 0.9f);
    paint->greenSlider = slider("G", 1.0f);
    paint->blueSlider = slider("B", 0.5f);
    // The listener captures this reference by value, so it does not depend on the constructor's
    // locals after the constructor returns.
    Ref<ColorSelection> c(*paint);
    paint->redSlider->onValueChanged.AddPersistentListener([c](float) { c->redColorChanged(); });
  }
  ColorSelection* paint;
};

void ExpectColor(const Color& got, const Color& want, const char* what) {
  EXPECT_FLOAT_EQ(got.r, want.r) << what;
  EXPECT_FLOAT_EQ(got.g, want.g) << what;
  EXPECT_FLOAT_EQ(got.b, want.b) << what;
  EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

TEST(Paint, ASliderMoveRepaintsEveryBodyAndTheNextCarTakesTheColour) {
  GarageWorld g;
  MeshRenderer& first = g.Body("Body1", {0.8f, 0.1f, 0.1f, 0.6f});
  MeshRenderer& second = g.Body("Body2", {0.1f, 0.1f, 0.8f, 1.0f});
  // The shared material is kept from before the repaint, to show later that the colour went to the
  // renderer's own material and not to the asset.
  auto asset = first.sharedMaterials()[0];
  PaintScreen screen(g);
  g.Step();
  // One move of red applies all three channels: 0.2 from this slider, 1.0 and 0.5 from the two
  // that were not touched. Alpha is not part of the choice, so each body keeps its own, 0.6 and
  // 1.0.
  screen.paint->redSlider->setValue(0.2f);

  ExpectColor(first.materials()[0]->color(), {0.2f, 1.0f, 0.5f, 0.6f}, "first body, its alpha");
  ExpectColor(second.materials()[0]->color(), {0.2f, 1.0f, 0.5f, 1.0f}, "second body");
  ExpectColor(first.materials()[1]->color(), {0.1f, 0.1f, 0.2f, 1}, "glass untouched");
  ExpectColor(asset->color(), {0.8f, 0.1f, 0.1f, 0.6f}, "the shared asset keeps its paint");
  EXPECT_FLOAT_EQ(g.prefs().GetFloat("RedColor"), 0.2f);
  EXPECT_FLOAT_EQ(g.prefs().GetFloat("GreenColor"), 1.0f);
  EXPECT_FLOAT_EQ(g.prefs().GetFloat("BlueColor"), 0.5f);

  // The driving scene's car, later: it repaints itself when it starts.
  GarageWorld drive;
  // The colour the paint screen stored is written by hand into this world's settings, before the
  // frame in which the car reads it.
  drive.prefs().SetFloat("RedColor", 0.2f);
  drive.prefs().SetFloat("GreenColor", 1.0f);
  drive.prefs().SetFloat("BlueColor", 0.5f);
  MeshRenderer& car = drive.Body("Car", {0.8f, 0.1f, 0.1f, 0.7f});
  car.gameObject().AddComponent<ApplyVehicleColor>();
  drive.Step();
  ExpectColor(car.materials()[0]->color(), {0.2f, 1.0f, 0.5f, 0.7f}, "the next car");
  ExpectColor(car.materials()[1]->color(), {0.1f, 0.1f, 0.2f, 1}, "its glass");
}

// Storing depends on finding a body to paint. Reading with a default of -1 tells a missing key
// from a stored 0.
TEST(Paint, NoBodyStoresNothing) {
  GarageWorld g;
  PaintScreen screen(g);
  g.Step();
  screen.paint->redSlider->setValue(0.3f);
  EXPECT_FLOAT_EQ(g.prefs().GetFloat("RedColor", -1), -1);
}

TEST(Paint, AColourNeverChosenLeavesTheMaterialAlone) {
  // Each key missing reads -1; only all three at -1 means "never chosen".
  struct Case {
    float r, g, b;
    bool painted;
  } cases[] = {{-1, -1, -1, false}, {-1, -1, 0, true}, {0, 0, 0, true}};
  for (const Case& c : cases) {
    GarageWorld g;
    // The first case stores nothing, so its keys are really missing rather than set to -1.
    if (c.r != -1 || c.g != -1 || c.b != -1) {
      g.prefs().SetFloat("RedColor", c.r);
      g.prefs().SetFloat("GreenColor", c.g);
      g.prefs().SetFloat("BlueColor", c.b);
    }
    MeshRenderer& car = g.Body("Car", {0.8f, 0.1f, 0.1f, 1});
    car.gameObject().AddComponent<ApplyVehicleColor>();
    g.Step();
    // With one channel chosen the colour is applied as stored, without clamping: (-1, -1, 0) puts
    // -1 into red and green. Black, (0, 0, 0), counts as a choice too.
    const Color want = c.painted ? Color{c.r, c.g, c.b, 1} : Color{0.8f, 0.1f, 0.1f, 1};
    ExpectColor(car.materials()[0]->color(), want, c.painted ? "painted" : "untouched");
  }
}

}  // namespace
}  // namespace kb::game
