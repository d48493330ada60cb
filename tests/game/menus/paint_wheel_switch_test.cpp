// The garage's switch between the paint and the wheel-rim panels.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/CustomMainMenuButtons.h"
#include "menus_fixture.h"

namespace kb::game {
namespace {

using test::MenuWorld;

// Connects two plain objects, as the paint and wheel panels, to the button handler and checks the
// panels together with the handler's two flags. Presses are direct method calls that take effect
// without a frame, while the handler's start and its delayed close need the world to step. The
// world owns the objects and this struct keeps bare pointers, so it must be declared after its
// world and not outlive it.
struct Switch {
  explicit Switch(MenuWorld& w) {
    paint = &w.engine.CreateObject("ColorScreen");
    wheels = &w.engine.CreateObject("WheelScreen");
    buttons = &w.engine.CreateObject("Buttons").AddComponent<CustomMainMenuButtons>();
    buttons->colorScreen = Ref<GameObject>(paint);
    buttons->WheelScreen = Ref<GameObject>(wheels);
  }
  GameObject* paint;
  GameObject* wheels;
  CustomMainMenuButtons* buttons;
};

// Each row: presses ('P' paint, 'W' wheels, 'M' close the menu) and what shows after them.
TEST(CustomMainMenuButtons, PressesOpenOnePanelAtATimeAndAgainCloseIt) {
  struct Case {
    const char* presses;
    bool paintOpen, wheelsOpen, paintval, wheelVal;
  } cases[] = {
      {"P", true, false, true, false},     {"PP", false, false, false, false},
      {"PW", false, true, false, true},    {"WPP", false, false, false, false},
      {"WP", true, false, true, false},    {"WW", false, false, false, false},
      {"PWW", false, false, false, false}, {"PM", false, false, false, false},
      {"PMP", true, false, true, false},
  };
  for (const Case& c : cases) {
    MenuWorld w;
    Switch s(w);
    // Two frames are about 0.033 s, enough for the start and its close a hundredth of a second
    // later. Without them that close could shut a panel the presses had just opened.
    w.Step(2);
    for (const char* p = c.presses; *p; ++p) {
      if (*p == 'P') s.buttons->PaintButtonPressed();
      if (*p == 'W') s.buttons->WheelButtonPressed();
      if (*p == 'M') s.buttons->DisableMenu();
    }
    EXPECT_EQ(s.paint->activeSelf(), c.paintOpen) << c.presses;
    EXPECT_EQ(s.wheels->activeSelf(), c.wheelsOpen) << c.presses;
    EXPECT_EQ(s.buttons->paintval, c.paintval) << c.presses;
    EXPECT_EQ(s.buttons->wheelVal, c.wheelVal) << c.presses;
  }
}

TEST(CustomMainMenuButtons, TheFlagsNotThePanelsDecide) {
  MenuWorld w;
  Switch s(w);
  w.Step(2);
  s.buttons->PaintButtonPressed();
  s.paint->SetActive(false);  // closed by something else: the flag still says open
  // The flag is still true, so this press counts as closing. Had the handler looked at the panel,
  // it would have opened it again.
  s.buttons->PaintButtonPressed();
  EXPECT_FALSE(s.paint->activeSelf());
  EXPECT_FALSE(s.buttons->paintval);
}

TEST(CustomMainMenuButtons, StartClosesBothAndThePaintPanelAgainAHundredthLater) {
  MenuWorld w;
  Switch s(w);
  EXPECT_EQ(CustomMainMenuButtons::Instance.get(), s.buttons) << "set when created";
  // Frames of 0.004 s show the delay. The start runs in this first one; after the second at most
  // 0.008 s have passed, and after the fourth at least 0.012 s.
  w.Step(1, 0.004f);
  EXPECT_FALSE(s.paint->activeSelf());
  EXPECT_FALSE(s.wheels->activeSelf());
  s.paint->SetActive(true);
  s.wheels->SetActive(true);
  s.buttons->paintval = true;
  w.Step(1, 0.004f);
  EXPECT_TRUE(s.paint->activeSelf()) << "not yet";
  w.Step(2, 0.004f);
  EXPECT_FALSE(s.paint->activeSelf());
  EXPECT_TRUE(s.wheels->activeSelf()) << "only the paint panel";
  EXPECT_TRUE(s.buttons->paintval) << "the flags stay";
}

}  // namespace
}  // namespace kb::game
