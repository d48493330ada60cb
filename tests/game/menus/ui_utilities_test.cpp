// Sliding windows, subtree searches and shuffling.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/menus/CustomUtilities.h"
#include "game/menus/Deactive.h"
#include "game/menus/UISliding.h"
#include "menus_fixture.h"
#include "platform/render/screen.h"

namespace kb::game {
namespace {

using test::MenuWorld;

// A phone held upright: 1080 x 1920 pixels.
struct PortraitScreen {
  PortraitScreen() { Screen::SetSize(1080, 1920); }
  // The screen size is global, so it goes back to landscape here. The tests that do not use this
  // struct count on a height of 1080.
  ~PortraitScreen() { Screen::SetSize(1920, 1080); }
};

UISliding& MakeWindow(MenuWorld& w, SlideType type, float smooth, Vector2 rest = {0, 0}) {
  // The type, the smoothing and the resting place must all be set before EndConstruction enables
  // the window, because enabling reads them for the jump.
  w.engine.BeginConstruction();
  auto& canvas = w.engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& window = w.engine.CreateObject("Window", &canvas.transform());
  window.AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, rest, {600, 400});
  auto& s = window.AddComponent<UISliding>();
  s.slideType = type;
  s.smooth = smooth;
  w.engine.EndConstruction();
  return s;
}
Vector2 At(UISliding& s) {
  // The component finds its own rectangle. Nothing in MakeWindow assigns rectObject.
  return s.rectObject->anchoredPosition;
}

TEST(UISliding, EachEnablingJumpsOffScreenThenEasesTowardsTheRestingPlace) {
  PortraitScreen screen;
  struct Case {
    SlideType type;
    Vector2 start;
  } cases[] = {{SlideType::FromBottom, {0, -1920}},
               {SlideType::FromTop, {0, 1920}},
               {SlideType::FromLeft, {-1080, 0}},
               {SlideType::FromRight, {1080, 0}}};
  for (const Case& c : cases) {
    MenuWorld w;
    auto& s = MakeWindow(w, c.type, 0.5f);
    // No frame has run yet, so the jump belongs to the enabling and the window is never drawn at
    // rest first.
    EXPECT_EQ(At(s), c.start);
    // smoothstep(0.5) = 0.5: each frame closes half of what is left.
    w.Step();
    // From the bottom that is -1920, then -960, then -480.
    EXPECT_EQ(At(s), c.start * 0.5f);
    w.Step();
    EXPECT_EQ(At(s), c.start * 0.25f);
    w.Step(60);
    EXPECT_LT((At(s) - Vector2{0, 0}).magnitude(), 0.01f);
  }
}

TEST(UISliding, SmoothZeroStaysOutAndOneArrivesInOneFrame) {
  MenuWorld w;
  // Both windows share one world and differ only in their smoothing: 0 closes nothing of the
  // distance and 1 closes all of it.
  auto& still = MakeWindow(w, SlideType::FromBottom, 0, {0, 100});
  auto& quick = MakeWindow(w, SlideType::FromBottom, 1, {0, 100});
  // From the bottom the start is minus the sum of height and resting place, -(1080 + 100) = -1180,
  // and not 100 - 1080 = -980.
  EXPECT_EQ(At(still), (Vector2{0, -1080 - 100}));
  w.Step(5);
  EXPECT_EQ(At(still), (Vector2{0, -1180}));
  EXPECT_EQ(At(quick), (Vector2{0, 100}));
}

TEST(UISliding, AnotherEntryStartsFromWhereTheWindowLastWas) {
  MenuWorld w;
  auto& s = MakeWindow(w, SlideType::FromTop, 1, {0, 50});
  // Brings the window to its resting place before it is hidden, so the second entry is measured
  // from 50.
  w.Step();
  EXPECT_EQ(At(s), (Vector2{0, 50}));
  s.gameObject().SetActive(false);
  s.gameObject().SetActive(true);
  // The jump comes with the activation, again before any frame: 50 + 1080 = 1130.
  EXPECT_EQ(At(s), (Vector2{0, 50 + 1080}));
}

TEST(UISliding, CloseWindowRaisesTheTargetAboveTheScreen) {
  PortraitScreen screen;
  MenuWorld w;
  auto& top = MakeWindow(w, SlideType::FromTop, 1);
  auto& side = MakeWindow(w, SlideType::FromRight, 1);
  w.Step();
  top.closeWindow();
  side.closeWindow();
  w.Step();
  // With a smoothing of 1 a single frame reaches the new target, which is well above the 1920
  // pixel screen.
  EXPECT_EQ(At(top), (Vector2{0, 2400}));
  EXPECT_EQ(At(side), (Vector2{0, 0})) << "only x moves a sideways window";
  // Closing only moves the window. Its object stays active.
  EXPECT_TRUE(top.gameObject().activeSelf());
}

TEST(Deactive, DeactivatesItsOwnObject) {
  MenuWorld w;
  auto& d = w.engine.CreateObject("Popup").AddComponent<Deactive>();
  d.Invoke("Deactivate", 0.1f);
  // Ten frames of a sixtieth are about 0.17 seconds, past the delay of 0.1.
  w.Step(10);
  EXPECT_FALSE(d.gameObject().activeSelf());
}

// Root (tag T, UI) > A (tag T) > A1 (inactive, tag T, named "A") ; Root > B (UI, named "A").
struct Tree {
  explicit Tree(MenuWorld& w) {
    root = &w.engine.CreateObject("Root");
    root->setTag("T");
    root->AddComponent<RectTransform>();
    a = &w.engine.CreateObject("A", &root->transform());
    a->setTag("T");
    a1 = &w.engine.CreateObject("A", &a->transform());
    a1->setTag("T");
    a1->AddComponent<RectTransform>();
    a1->SetActive(false);
    // Created after the first A, so it is the later sibling and the searches must list it after
    // everything under that A. It has no tag.
    b = &w.engine.CreateObject("A", &root->transform());
    b->AddComponent<RectTransform>();
  }
  // Borrowed pointers. The objects belong to the engine of the world passed in, so the tree must
  // not be used after it.
  GameObject *root, *a, *a1, *b;
};
// Turns the references into plain pointers, so that a result can be compared with an expected
// list, order included.
std::vector<GameObject*> Raw(const CustomUtilities::Objects& objs) {
  std::vector<GameObject*> out;
  for (auto& o : objs) out.push_back(o.get());
  return out;
}

TEST(CustomUtilities, SearchesWalkTheSubtreeDepthFirstParentFirst) {
  MenuWorld w;
  Tree t(w);
  using V = std::vector<GameObject*>;
  // The inactive A1 is left out, and B is missing because it carries no tag.
  EXPECT_EQ(Raw(CustomUtilities::FindSceneObjectsInChilderenWithTag(*t.root, "T", false)),
            (V{t.root, t.a}));
  EXPECT_EQ(Raw(CustomUtilities::FindSceneObjectsInChilderenWithTag(*t.root, "T", true)),
            (V{t.root, t.a, t.a1}));
  // A1 comes before B: the whole branch under A is finished before the next sibling. The root is
  // searched too but has another name.
  EXPECT_EQ(Raw(CustomUtilities::FindSceneObjectsInChilderenWithName(*t.root, "A", true)),
            (V{t.a, t.a1, t.b}));
  EXPECT_TRUE(CustomUtilities::FindSceneObjectsInChilderenWithName(*t.root, "a", true).empty())
      << "names are case-sensitive";
  t.a->SetActive(false);
  // An inactive parent takes its branch with it, so only B is left.
  EXPECT_EQ(Raw(CustomUtilities::FindSceneObjectsInChilderenWithName(*t.root, "A", false)),
            (V{t.b}));
}

TEST(CustomUtilities, UiSearchCountsTheRectanglesFirst) {
  MenuWorld w;
  Tree t(w);
  test::LogCapture log;
  using V = std::vector<GameObject*>;
  // A has the right name but no rectangle, so it is not a UI object.
  EXPECT_EQ(Raw(CustomUtilities::FindUIObjectsInChilderenWithName(*t.root, "A", true)),
            (V{t.a1, t.b}));
  EXPECT_EQ(Raw(CustomUtilities::FindUIObjectsInChilderenWithName(*t.root, "A", false)), (V{t.b}));
  // The count is taken before the names are compared and so includes the root: root, A1 and B make
  // 3, and without the inactive A1 there are 2.
  EXPECT_EQ(log.Count("3 RECT TRANSFORMS in Root"), 1);
  EXPECT_EQ(log.Count("2 RECT TRANSFORMS in Root"), 1);
}

TEST(CustomUtilities, RandomizeReordersACopy) {
  MenuWorld w;
  EXPECT_TRUE(CustomUtilities::Randomize({}).empty());
  Ref<GameObject> one(w.engine.CreateObject("One"));
  EXPECT_EQ(CustomUtilities::Randomize({one}), CustomUtilities::Objects{one});

  CustomUtilities::Objects input;
  for (int i = 0; i < 8; ++i) input.emplace_back(w.engine.CreateObject("O" + std::to_string(i)));
  const auto before = input;
  auto shuffled = CustomUtilities::Randomize(input);
  EXPECT_EQ(input, before) << "the input stays as it was";
  // The order is random and may even come out unchanged, so only the sorted names are compared.
  // Each name is unique, so a lost or doubled object would show.
  auto names = [](const CustomUtilities::Objects& v) {
    std::vector<std::string> n;
    for (auto& o : v) n.push_back(o->name());
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(shuffled), names(input)) << "the same objects, each once";
}

}  // namespace
}  // namespace kb::game
