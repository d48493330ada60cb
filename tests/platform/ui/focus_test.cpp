// The keyboard and gamepad focus: the arrows move it between the widgets a pointer could
// press, Enter presses, a slider moves with left/right, panels on top take it over, and a
// driving scene keeps its keys until one of its panels is up. Key shortcuts on buttons.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/ui/button_shortcut.h"
#include "platform/ui/focus_navigator.h"
#include "ui_fixture.h"

namespace kb::test {
namespace {

struct Focus : ::testing::Test {
  Focus() {
    s.engine.services().input = &input;
    nav = &s.engine.CreateObject("Keys").AddComponent<FocusNavigator>();
    // A menu column and a row of three small buttons under it:
    //        Play
    //        Garage (disabled)
    //        Settings
    //   Rate  More  Privacy           (OffScreen, past the right edge)
    menu = &s.Rect("Menu", {0.5f, 0.5f}, {}, {1200, 900}).gameObject();
    for (auto [name, pos] :
         std::vector<std::pair<std::string, Vector2>>{{"Play", {0, 300}},
                                                      {"Garage", {0, 150}},
                                                      {"Settings", {0, 0}},
                                                      {"Rate", {-250, -150}},
                                                      {"More", {0, -150}},
                                                      {"Privacy", {250, -150}},
                                                      {"OffScreen", {1400, -150}}})
      buttons[name] = &s.MakeButton(name, pos, {200, 80}, menu);
    buttons["Garage"]->setInteractable(false);
    for (auto& [name, b] : buttons)
      b->onClick.AddPersistentListener([this, n = name] { clicks.push_back(n); });
  }
  ~Focus() override { s.engine.services().input = nullptr; }

  void Frame() {
    input.BeginFrame(1 / 60.f);
    s.Frame();
  }
  void Tap(const std::string& key) {
    input.KeyDown(key);
    Frame();
    input.KeyUp(key);
    Frame();
  }
  std::string Focused() {
    Selectable* f = nav->focused();
    return f && nav->focusShown() ? f->gameObject().name() : "";
  }
  bool RingShownOn(const std::string& name) {
    GameObject* ring = s.engine.Find("Canvas/Menu/" + name + "/FocusRing");
    if (!ring) ring = s.engine.Find("Canvas/Dialog/" + name + "/FocusRing");
    return ring && ring->activeInHierarchy();
  }

  UiScene s;
  InputState input;
  FocusNavigator* nav = nullptr;
  GameObject* menu = nullptr;
  std::map<std::string, Button*> buttons;
  std::vector<std::string> clicks;
};

TEST_F(Focus, ArrowsWalkTheWidgetsAPointerCouldPressAndEnterPressesTheFocusedOne) {
  Frame();
  EXPECT_EQ(Focused(), "");
  struct Step {
    const char* key;
    const char* focused;
  };
  const Step steps[] = {
      {"Down", "Play"},      // the first key only shows the focus, on the first widget
      {"Down", "Settings"},  // the disabled Garage is passed over
      {"Down", "More"},      // straight down beats the nearer corners
      {"Left", "Rate"},     {"Left", "Rate"},  // nothing further left
      {"Up", "Settings"},    // up from the corner: the nearest above, not the one straight up
      {"Right", "Privacy"},  // down to the right, within reach
      {"Left", "More"},     {"Right", "Privacy"},
      {"Right", "Privacy"},  // what lies off the screen cannot be pressed, so never focuses
  };
  for (const Step& st : steps) {
    Tap(st.key);
    EXPECT_EQ(Focused(), st.focused) << "after " << st.key;
  }
  EXPECT_TRUE(RingShownOn("Privacy"));
  EXPECT_FALSE(RingShownOn("More"));
  // The ring stands out round the widget but takes no presses of its own.
  EXPECT_EQ(s.ui.RaycastAt(s.Pixel({250, -150 + 40 + 8})), nullptr);
  EXPECT_TRUE(clicks.empty());
  Tap("Return");
  Tap("JoystickButton0");  // the gamepad's A
  EXPECT_EQ(clicks, (std::vector<std::string>{"Privacy", "Privacy"}));

  // The pointer takes over: the ring goes until a key is pressed again, where it was.
  input.PointerDown(0, s.Pixel({0, 300}));
  Frame();
  input.PointerUp(0, s.Pixel({0, 300}));
  Frame();
  EXPECT_FALSE(RingShownOn("Privacy"));
  EXPECT_EQ(clicks.back(), "Play");
  Tap("Up");
  EXPECT_EQ(Focused(), "Privacy");
}

TEST_F(Focus, APanelOnTopTakesTheFocusAndGivesItBackWhenItCloses) {
  Tap("Down");
  Tap("Down");
  ASSERT_EQ(Focused(), "Settings");
  // A dialog over the whole screen: the menu under it cannot be pressed, so cannot focus.
  GameObject& dialog = s.Panel("Dialog", {}, {1920, 1080}).gameObject();
  Toggle& sound =
      s.Panel("Sound", {0, 100}, {200, 80}, &dialog).gameObject().AddComponent<Toggle>();
  Slider& volume =
      s.Panel("Volume", {0, -100}, {400, 40}, &dialog).gameObject().AddComponent<Slider>();
  volume.setValue(0.5f);
  Frame();
  EXPECT_EQ(Focused(), "Sound");
  EXPECT_TRUE(RingShownOn("Sound"));
  Tap("Return");
  EXPECT_TRUE(sound.isOn());
  Tap("Down");
  EXPECT_EQ(Focused(), "Volume");
  Tap("Right");
  Tap("Right");
  Tap("Left");
  EXPECT_NEAR(volume.value(), 0.55f, 1e-5f);
  EXPECT_EQ(Focused(), "Volume");  // left and right move the slider, not the focus
  Tap("Up");
  EXPECT_EQ(Focused(), "Sound");

  dialog.SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "Play");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, WithPanelsNamedTheKeysStayWithTheGameUntilOneIsUp) {
  // A small panel in a corner: the menu's buttons stay on screen and pressable beside it.
  GameObject& pause = s.Panel("Dialog", {650, 350}, {500, 300}).gameObject();
  Button& resume = s.MakeButton("Resume", {0, 0}, {300, 100}, &pause);
  int resumed = 0;
  resume.onClick.AddPersistentListener([&] { ++resumed; });
  pause.SetActive(false);
  nav->onlyWhile = {Ref<GameObject>(pause)};
  Tap("Down");
  Tap("Return");
  EXPECT_EQ(Focused(), "");
  EXPECT_TRUE(clicks.empty());  // the menu's buttons are not the panels' own

  s.MakeButton("Home", {0, 80}, {300, 80}, &pause);  // first in reading order
  nav->preferred = {Ref<Selectable>(resume)};
  pause.SetActive(true);
  Frame();
  EXPECT_EQ(Focused(), "Resume");  // shown at once, on the panel's preferred widget
  EXPECT_TRUE(RingShownOn("Resume"));
  for (const char* key : {"Down", "Left"}) {
    Tap(key);
    EXPECT_EQ(Focused(), "Resume") << key << ": only the panel's own widgets take the focus";
  }
  Tap("Up");
  EXPECT_EQ(Focused(), "Home");
  Tap("Down");
  Tap("JoystickButton0");
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(clicks.empty());
  pause.SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(RingShownOn("Resume"));
}

TEST(ButtonShortcut, PressesItsButtonWhileItCanBeSeenAndPressed) {
  UiScene s;
  InputState input;
  s.engine.services().input = &input;
  Button& accept = s.MakeButton("Accept", {0, 0}, {300, 100});
  accept.gameObject().AddComponent<ButtonShortcut>().keys = {"Return", "JoystickButton3"};
  int accepted = 0;
  accept.onClick.AddPersistentListener([&] { ++accepted; });
  auto tap = [&](const std::string& key) {
    input.KeyDown(key);
    input.BeginFrame(1 / 60.f);
    s.Frame();
    input.KeyUp(key);
    input.BeginFrame(1 / 60.f);
    s.Frame();
  };
  tap("Up");
  tap("JoystickButton0");
  EXPECT_EQ(accepted, 0);  // driving keys never accept
  tap("JoystickButton3");
  tap("Return");
  EXPECT_EQ(accepted, 2);
  GameObject& cover = s.Panel("Pause", {}, {1920, 1080}).gameObject();
  tap("Return");
  EXPECT_EQ(accepted, 2);
  cover.SetActive(false);
  accept.setInteractable(false);
  tap("Return");
  EXPECT_EQ(accepted, 2);
  s.engine.services().input = nullptr;
}

}  // namespace
}  // namespace kb::test
