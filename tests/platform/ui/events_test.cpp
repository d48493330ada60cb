// Pointer routing, listener semantics and change events of the widgets.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/input/input_state.h"
#include "platform/ui/ui.h"
#include "support/recorder.h"
#include "ui_fixture.h"

namespace kb::test {
namespace {

// Sets up two overlapping buttons that count their clicks. Back spans -200 to 200 both ways and
// Front spans 0 to 200 across and -100 to 100 up, so (100, 0) hits both and (-150, 0) only Back.
// Front is made second and is therefore on top.
struct ClickRouting : ::testing::Test {
  UiScene s;
  int backClicks = 0, frontClicks = 0;
  Button* back = nullptr;
  Button* front = nullptr;
  void SetUp() override {
    back = &s.MakeButton("Back", {0, 0}, {400, 400});
    front = &s.MakeButton("Front", {100, 0}, {200, 200});
    back->onClick.AddListener([this] { ++backClicks; });
    front->onClick.AddListener([this] { ++frontClicks; });
  }
};

TEST_F(ClickRouting, TopMostWins) {
  s.Click(s.Pixel({100, 0}));  // both overlap here; Front is drawn later
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  s.Click(s.Pixel({-150, 0}));  // only Back
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(s.events->currentSelectedGameObject(), &back->gameObject());
  s.Click(s.Pixel({800, 0}));  // nothing there: no click, selection cleared
  EXPECT_EQ(frontClicks + backClicks, 2);
  EXPECT_EQ(s.events->currentSelectedGameObject(), nullptr);
  // Once the front button is destroyed, presses there reach the one behind.
  s.engine.Destroy(&front->gameObject());
  // Destroy takes effect at the end of a frame, so one has to pass before the press can reach
  // Back.
  s.Frame();
  s.Click(s.Pixel({100, 0}));
  EXPECT_EQ(backClicks, 2);
}

TEST_F(ClickRouting, NonInteractableSwallowsThePress) {
  front->setInteractable(false);
  s.Click(s.Pixel({100, 0}));
  EXPECT_EQ(frontClicks, 0);
  EXPECT_EQ(backClicks, 0);
  // A plain image on top swallows too; one that ignores raycasts lets the press through.
  front->gameObject().SetActive(false);
  // The cover is made last and lies over the middle of Back, clear of the hidden Front's centre.
  Image& cover = s.Panel("Cover", {0, 0}, {100, 100});
  s.Click(s.Pixel({0, 0}));
  EXPECT_EQ(backClicks, 0);
  cover.raycastTarget = false;
  s.Click(s.Pixel({0, 0}));
  EXPECT_EQ(backClicks, 1);
}

TEST_F(ClickRouting, PressOnALabelClicksItsButtonAndReleaseElsewhereCancels) {
  // The label is a child of the button and lies over its middle, so the press lands on the text
  // first and has to be passed up to the Button.
  auto& label = s.Rect("Label", {0.5f, 0.5f}, {}, {150, 50}, &front->gameObject());
  label.gameObject().AddComponent<Text>().text = "Go";
  s.Click(s.Pixel({100, 0}));
  EXPECT_EQ(frontClicks, 1);
  // The three flags mean went down, is held and went up. The calls below therefore press on Front,
  // slide off while holding, and let go outside.
  s.events->ProcessPointers({{-1, s.Pixel({100, 0}), true, true, false}});
  EXPECT_TRUE(front->pressed());
  s.events->ProcessPointers({{-1, s.Pixel({600, 0}), false, true, false}});
  s.events->ProcessPointers({{-1, s.Pixel({600, 0}), false, false, true}});
  // Still the single click from before: a release away from the pressed button does not count.
  EXPECT_EQ(frontClicks, 1);
  EXPECT_FALSE(front->pressed());
}

TEST_F(ClickRouting, MouseFromTheInputReachesButtonsAndTheOverUiTest) {
  InputState input;
  s.engine.services().input = &input;
  Vector2 onFront = s.Pixel({100, 0});
  // A point near the screen's corner, away from both buttons.
  input.PointerMove({5, 5});
  input.BeginFrame(1 / 60.f);
  s.Frame();
  EXPECT_FALSE(s.events->IsPointerOverGameObject());
  input.PointerMove(onFront);
  input.PointerDown(0, onFront);
  input.BeginFrame(1 / 60.f);
  s.Frame();
  EXPECT_TRUE(s.events->IsPointerOverGameObject());
  EXPECT_EQ(front->state(), Selectable::State::Pressed);
  input.PointerUp(0, onFront);
  input.BeginFrame(1 / 60.f);
  s.Frame();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(front->state(), Selectable::State::Highlighted);  // the mouse still hovers
  // input is local to this test while the engine belongs to the fixture, so the pointer must be
  // cleared before input goes out of scope.
  s.engine.services().input = nullptr;
}

TEST(UiEvents, SceneDataListenersSurviveRemoveAllAndRunFirst) {
  std::vector<std::string> calls;
  UiEvent<> ev;
  ev.AddListener([&] { calls.push_back("code1"); });
  ev.AddPersistentListener([&] { calls.push_back("scene"); });
  int id = ev.AddListener([&] { calls.push_back("code2"); });
  ev.Invoke();
  // The persistent listener was added second but runs first; the others keep the order in which
  // they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code1", "code2"}));
  ev.RemoveListener(id);
  // One persistent listener and code1 are left: the count includes both kinds.
  EXPECT_EQ(ev.listenerCount(), 2);
  ev.RemoveAllListeners();
  EXPECT_EQ(ev.listenerCount(), 1);
  EXPECT_EQ(ev.persistentListenerCount(), 1);
  calls.clear();
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

TEST(UiEvents, ListenersChangedDuringAClickApplyFromTheNextOne) {
  UiScene s;
  Button& b = s.MakeButton("Accept", {}, {100, 100});
  int starts = 0;
  // A job starter: each offer adds a listener; starting the job withdraws them all.
  b.onClick.AddListener([&] {
    ++starts;
    b.onClick.RemoveAllListeners();
  });
  b.onClick.AddListener([&] { ++starts; });
  // A listener that throws must not break the click: the exception is caught and logged, which
  // gives the one error expected below.
  b.onClick.AddListener([] { throw std::runtime_error("broken listener"); });
  LogCapture log;
  s.Click(s.Pixel({0, 0}));
  // The first listener removes all of them while the event is running, yet the second still runs.
  // The set of listeners to call is settled when the click starts.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(log.errors.size(), 1u);
  s.Click(s.Pixel({0, 0}));
  // By the second click the removal has taken effect, so nothing runs.
  EXPECT_EQ(starts, 2);
}

TEST(Toggles, ChangeEventFiresOnlyOnAChange) {
  UiScene s;
  Image& img = s.Panel("Music", {}, {100, 100});
  Toggle& t = img.gameObject().AddComponent<Toggle>();
  std::vector<bool> seen;
  t.onValueChanged.AddPersistentListener([&](bool on) { seen.push_back(on); });
  t.setIsOn(false);  // already off
  t.setIsOn(true);
  t.setIsOn(true);
  // Switches the toggle off silently, so that the click after it is a real change from off to on.
  t.SetIsOnWithoutNotify(false);
  s.Click(s.Pixel({0, 0}));  // off -> on
  t.setInteractable(false);
  s.Click(s.Pixel({0, 0}));
  // One entry from the first setIsOn(true) and one from the click. Repeated values, the silent
  // change and the click on the disabled toggle add nothing.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(t.isOn());
}

TEST(Toggles, AGroupKeepsExactlyOneOn) {
  UiScene s;
  ToggleGroup& group = s.canvasObject->AddComponent<ToggleGroup>();
  Toggle* q[3];
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    q[i] = &s.Panel("Q" + std::to_string(i), {i * 200.f, 0}, {100, 100})
                .gameObject()
                .AddComponent<Toggle>();
    q[i]->setGroup(&group);
    q[i]->onValueChanged.AddListener(
        [&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "+" : "-")); });
  }
  q[0]->setIsOn(true);
  // Quality picker order: the others off first, then the chosen one on.
  q[0]->setIsOn(false);  // the only one on stays on
  q[2]->setIsOn(true);
  // Trying to switch off the only one that is on is refused without an event. Choosing another
  // reports the old one going off before the new one comes on, so listeners see "0-" before "2+".
  EXPECT_EQ(seen, (std::vector<std::string>{"0+", "0-", "2+"}));
  // The toggles stand 200 apart from x = 0, so 400 is q[2] and 200 is q[1].
  s.Click(s.Pixel({400, 0}));  // pressing the one that is on keeps it on
  EXPECT_TRUE(q[2]->isOn());
  s.Click(s.Pixel({200, 0}));
  EXPECT_TRUE(q[1]->isOn());
  EXPECT_FALSE(q[2]->isOn());
  EXPECT_FALSE(q[0]->isOn());
}

TEST(Sliders, ValueChangesFireOnceAndDragsFollowThePointer) {
  UiScene s;
  Image& bar = s.Panel("Red", {0, 0}, {1000, 40});
  Slider& sl = bar.gameObject().AddComponent<Slider>();
  auto& fill = s.Rect("Fill", {0, 0}, {}, {}, &bar.gameObject());
  fill.gameObject().AddComponent<Image>();
  // The slider shows its value by moving the right anchor of this rectangle: a value of 0.75 puts
  // anchorMax.x at 0.75.
  sl.fillRect = fill;
  std::vector<float> seen;
  sl.onValueChanged.AddPersistentListener([&](float v) { seen.push_back(v); });
  sl.setValue(0);  // unchanged
  sl.setValue(5);  // clamped to 1
  sl.setValue(7);  // still 1
  // Events compare the clamped value: 5 becomes 1 and fires, while 7 also becomes 1 and is no
  // change.
  EXPECT_EQ(seen, (std::vector<float>{1}));
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);

  seen.clear();
  // Press at 25% of the bar, drag to 75%, hold still, release.
  s.events->ProcessPointers({{-1, s.Pixel({-250, 0}), true, true, false}});
  s.events->ProcessPointers({{-1, s.Pixel({250, 0}), false, true, false}});
  s.events->ProcessPointers({{-1, s.Pixel({250, 0}), false, true, false}});
  s.events->ProcessPointers({{-1, s.Pixel({250, 0}), false, false, true}});
  // Only the press and the drag change the value; holding still and releasing fire nothing. The
  // bar is 1000 wide, so x = -250 is (-250 + 500) / 1000 = 0.25.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 0.25f, 1e-4);
  EXPECT_NEAR(seen[1], 0.75f, 1e-4);
  EXPECT_NEAR(fill.anchorMax.x, 0.75f, 1e-4);

  sl.wholeNumbers = true;
  // The upper limit has to be raised before the value is set, or 3.4 would be clamped to 1 instead
  // of rounded to 3.
  sl.maxValue = 10;
  sl.setValue(3.4f);
  EXPECT_FLOAT_EQ(sl.value(), 3);
}

TEST(ClickPath, ClicksThroughTheEventSystemOrSaysWhyNot) {
  UiScene s;
  GameObject& menu = s.Rect("Menu", {0.5f, 0.5f}, {}, {800, 600}).gameObject();
  Button& play = s.MakeButton("Play", {0, 100}, {200, 80}, &menu);
  Button& shop = s.MakeButton("Shop", {0, -100}, {200, 80}, &menu);
  int clicks = 0;
  play.onClick.AddPersistentListener([&] { ++clicks; });
  LogCapture log;
  // The path click has to pass through the same routing as a real pointer, so anything that would
  // block a player blocks it too. It returns false and logs the reason.
  EXPECT_TRUE(s.ui.ClickPath("Canvas/Menu/Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.errors.empty());

  shop.setInteractable(false);
  EXPECT_FALSE(s.ui.ClickPath("Canvas/Menu/Shop"));
  EXPECT_FALSE(s.ui.ClickPath("Canvas/Menu/Missing"));
  // The popup is added to the canvas after the menu and so lies above it. It spans y from -50 to
  // 250 and covers Play, at 60 to 140, completely.
  s.Panel("Popup", {0, 100}, {300, 300});
  EXPECT_FALSE(s.ui.ClickPath("Canvas/Menu/Play"));
  EXPECT_EQ(clicks, 1);
  s.events->gameObject().SetActive(false);
  EXPECT_FALSE(s.ui.ClickPath("Canvas/Menu/Play"));
  // The four errors come in the order of the failed calls, and the check stops the test before a
  // missing entry could be indexed.
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_NE(log.errors[0].find("not interactable"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[1].find("no active object"), std::string::npos) << log.errors[1];
  EXPECT_NE(log.errors[2].find("covered"), std::string::npos) << log.errors[2];
  EXPECT_NE(log.errors[3].find("no event system"), std::string::npos) << log.errors[3];
}

}  // namespace
}  // namespace kb::test
