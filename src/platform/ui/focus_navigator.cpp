/*
 * Keeps a keyboard focus on one selectable widget and draws a ring around it. Update settles
 * whether the keys belong to the UI, drops a focus that can no longer be reached, turns key
 * presses into Move or Submit, and last shows or hides the ring. What can be reached is worked out
 * afresh from the widgets' state and a hit test, not stored. The focus and the ring's visibility
 * are separate state: a focus may exist unseen, and the first key then just reveals it.
 */
#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_system.h"

namespace kb {

namespace {

Vector2 CentreOf(const Selectable& s) {
  const RectTransform* rt = s.gameObject().GetComponent<RectTransform>();
  return rt ? rt->screenCenter() : Vector2{};
}

// An object counts as within itself, so a listed panel that is itself a widget qualifies.
bool Within(const GameObject& obj, const GameObject& ancestor) {
  for (const GameObject* o = &obj; o; o = o->parentObject())
    if (o == &ancestor) return true;
  return false;
}

// A ring image stretched over its parent and `margin` canvas units beyond it.
Image& RingImage(Engine& e, const std::string& name, Transform& parent, float margin,
                 const std::shared_ptr<Sprite>& sprite, const Color& color) {
  GameObject& go = e.CreateObject(name, &parent);
  auto& rt = go.AddComponent<RectTransform>();
  rt.StretchToParent();
  // The extra size is shared by two opposite sides, so a margin of 14 needs 28 here.
  rt.sizeDelta = {2 * margin, 2 * margin};
  auto& img = go.AddComponent<Image>();
  img.sprite = sprite;
  img.type = sprite ? Image::Type::Sliced : Image::Type::Simple;
  img.fillCenter = false;
  img.color = color;
  // The ring reaches past the widget's edges; as a raycast target it would also catch presses
  // there.
  img.raycastTarget = false;
  return img;
}

}  // namespace

// One live panel is enough. A list whose panels are all gone or hidden gives false, unlike an
// empty list.
bool FocusNavigator::Active() const {
  if (onlyWhile.empty()) return true;
  return std::any_of(onlyWhile.begin(), onlyWhile.end(),
                     [](const Ref<GameObject>& p) { return p && p->activeInHierarchy(); });
}

bool FocusNavigator::Reachable(Selectable& s) const {
  if (s.destroyed() || !s.isActiveAndEnabled() || !s.interactable() || !s.navigable) return false;
  if (!onlyWhile.empty() &&
      std::none_of(onlyWhile.begin(), onlyWhile.end(), [&](const Ref<GameObject>& p) {
        return p && p->activeInHierarchy() && Within(s.gameObject(), *p);
      }))
    return false;
  UiSystem* ui = services().ui;
  // Must come before CentreOf, which gives (0, 0) without a RectTransform. Nearest also relies on
  // this test when it reads the rectangles without a null check.
  if (!ui || !s.gameObject().GetComponent<RectTransform>()) return false;
  // Only what a pointer could press now: on screen and not under another panel.
  const Vector2 at = CentreOf(s);
  const Vector2 screen = ui->screenSize();
  if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return false;
  // The centre alone decides: a widget whose middle is covered by another handler is out, even if
  // its edges show.
  return ui->HandlerAt(at) == &s;
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
  std::vector<Selectable*> out;
  if (!Active()) return out;
  // Reachable reads screen positions and hit-tests them, so the layout has to be current first.
  if (UiSystem* ui = services().ui) ui->RefreshLayout();
  for (Selectable* s : engine().FindObjectsOfType<Selectable>())
    if (Reachable(*s)) out.push_back(s);
  // Reading order: rows from the top (a row is 40 pixels tall), then from the left.
  auto row = [](const Selectable* s) { return -std::floor(CentreOf(*s).y / 40.0f); };
  // Rows are fixed bands, not clusters: centres at y 610 and 630 both give row -15 and sort by x,
  // while 599 gives -14 and comes after them. Ties keep the order in which the widgets were found.
  std::stable_sort(out.begin(), out.end(), [&](const Selectable* a, const Selectable* b) {
    if (row(a) != row(b)) return row(a) < row(b);
    return CentreOf(*a).x < CentreOf(*b).x;
  });
  return out;
}

Selectable* FocusNavigator::focused() const {
  return focus_.get();
}

Selectable* FocusNavigator::Nearest(Selectable* from, Vector2 d) const {
  // Gaps between the rectangles' edges along the key's direction and across it; a widget
  // is ahead when its centre lies that way. The nearest one ahead within 45 degrees (its
  // sideways gap no more than the distance ahead), failing that the nearest one ahead at
  // all. Straight ahead beats closer but off to the side.
  auto bounds = [](const Selectable& s) {
    UiRect r = s.gameObject().GetComponent<RectTransform>()->screenRect();
    return std::pair<Vector2, Vector2>{r.min(), r.max()};
  };
  const auto [fromMin, fromMax] = bounds(*from);
  const Vector2 c = CentreOf(*from);
  // The direction is expected along one axis; any x part makes the move horizontal.
  const bool horizontal = d.x != 0;
  Selectable* best[2] = {nullptr, nullptr};
  float bestScore[2] = {0, 0};
  for (Selectable* s : Candidates()) {
    if (s == from) continue;
    const Vector2 v = CentreOf(*s) - c;
    // The offset projected on the direction. Under one pixel ahead does not count, so Up never
    // picks a neighbour level with this one.
    const float ahead = v.x * d.x + v.y * d.y;
    if (ahead < 1.0f) continue;
    const auto [min, max] = bounds(*s);
    float along, across;
    if (horizontal) {
      // Example for Right: from x 100..200, y 100..140 to x 260..360, y 150..190 gives along 60
      // and across 10, so the score is 60 + 2 * 10 = 80. The centres are 160 apart ahead, so it
      // lands in the narrow group.
      along = d.x > 0 ? min.x - fromMax.x : fromMin.x - max.x;
      across = std::max(min.y - fromMax.y, fromMin.y - max.y);
    } else {
      along = d.y > 0 ? min.y - fromMax.y : fromMin.y - max.y;
      across = std::max(min.x - fromMax.x, fromMin.x - max.x);
    }
    // Rectangles that overlap on an axis give a negative gap, which counts as none.
    along = std::max(along, 0.0f);
    across = std::max(across, 0.0f);
    const float score = along + 2.0f * across;
    // Slot 0 holds the best within 45 degrees, slot 1 the best outside it. The strict comparison
    // keeps the earlier widget in reading order on a tie.
    const int wide = across > ahead ? 1 : 0;
    if (!best[wide] || score < bestScore[wide]) best[wide] = s, bestScore[wide] = score;
  }
  return best[0] ? best[0] : best[1];
}

Selectable* FocusNavigator::Default() const {
  // Tried in list order; a preferred widget that is covered or disabled is passed over. The result
  // is null when nothing can be reached.
  for (const Ref<Selectable>& p : preferred)
    if (p && Active() && Reachable(*p)) return p.get();
  auto all = Candidates();
  return all.empty() ? nullptr : all.front();
}

void FocusNavigator::Focus(Selectable* s) {
  focus_ = Ref<Selectable>(s);
  // The event system's selection follows the focus; a null focus leaves that selection as it was.
  if (s && services().ui)
    if (EventSystem* es = services().ui->eventSystem()) es->SetSelectedGameObject(&s->gameObject());
}

void FocusNavigator::Move(Vector2 direction) {
  Selectable* from = focus_.get();
  // Without a usable focus the direction is ignored and the focus starts at the default. Update
  // passes a zero direction to ask for just that.
  if (!from || !Reachable(*from)) {
    Focus(Default());
    return;
  }
  // A focused slider takes the keys along its bar.
  if (auto* slider = dynamic_cast<Slider*>(from)) {
    const bool horizontal = slider->direction == Slider::Direction::LeftToRight ||
                            slider->direction == Slider::Direction::RightToLeft;
    const float along = horizontal ? direction.x : direction.y;
    // A key across the bar falls through to Nearest, so Up and Down still leave a horizontal
    // slider.
    if (along != 0) {
      const bool reversed = slider->direction == Slider::Direction::RightToLeft ||
                            slider->direction == Slider::Direction::TopToBottom;
      float step = (slider->maxValue - slider->minValue) * sliderStep;
      // With the default 0.05, a range of 0..100 steps by 5, while 0..4 gives 0.2, which rounds to
      // 0 and is raised to 1 so that the key still moves the slider.
      if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
      slider->setValue(slider->value() + (reversed ? -along : along) * step);
      return;
    }
  }
  // With nothing ahead the focus stays where it is.
  if (Selectable* next = Nearest(from, direction)) Focus(next);
}

// Buttons are pressed and toggles flipped; for other selectables this does nothing.
void FocusNavigator::Submit() {
  Selectable* s = focus_.get();
  if (!s || !Reachable(*s)) return;
  if (auto* button = dynamic_cast<Button*>(s))
    button->Press();
  else if (auto* toggle = dynamic_cast<Toggle*>(s))
    toggle->setIsOn(!toggle->isOn());
}

void FocusNavigator::Update() {
  if (!services().input) return;
  InputState& in = input();
  const bool active = Active();
  const bool opened = active && !wasActive_;
  // Stored before the early return below, so that closing a panel is remembered and the next
  // opening counts as new.
  wasActive_ = active;
  if (!active) {
    HideRing();
    shown_ = false;
    return;
  }
  if (opened && !onlyWhile.empty()) shown_ = true;
  // Comes after the opening test, so a press in the very frame a panel opens keeps the ring
  // hidden.
  if (in.GetMouseButtonDown(0) ||
      std::any_of(in.touches().begin(), in.touches().end(),
                  [](const Touch& t) { return t.phase == TouchPhase::Began; })) {
    shown_ = false;  // the pointer is in use: the ring goes until a key is pressed again
  }

  Vector2 direction{0, 0};
  // Later lines win when several keys go down in one frame: Up with Right gives Right, never a
  // diagonal.
  if (in.GetKeyDown("Up")) direction = {0, 1};
  if (in.GetKeyDown("Down")) direction = {0, -1};
  if (in.GetKeyDown("Left")) direction = {-1, 0};
  if (in.GetKeyDown("Right")) direction = {1, 0};
  const bool submit = std::any_of(submitKeys.begin(), submitKeys.end(),
                                  [&](const std::string& k) { return in.GetKeyDown(k); });

  // A focus that something covered or closed moves to the first widget that can take it.
  if (focus_ && !Reachable(*focus_)) focus_ = Ref<Selectable>();
  if (shown_ && !focus_) Move({0, 0});

  if (direction.x != 0 || direction.y != 0 || submit) {
    if (!shown_ || !focus_) {
      // The first key only shows where the focus is.
      shown_ = true;
      if (!focus_) Move({0, 0});
    } else if (submit) {
      // Submit goes before a direction pressed in the same frame.
      Submit();
    } else {
      Move(direction);
    }
  }
  // Tested again because the press or move just made may have closed or disabled the focused
  // widget.
  if (shown_ && focus_ && Reachable(*focus_))
    PlaceRing();
  else
    HideRing();
}

// The focus itself is kept, so it can carry on from the same widget if that is still reachable.
void FocusNavigator::OnDisable() {
  HideRing();
  shown_ = false;
}

void FocusNavigator::PlaceRing() {
  Selectable* s = focus_.get();
  if (!s) return;
  // The ring is a child of the focused widget, so another focus needs a new ring; the same widget
  // reuses the old one.
  if (!ring_ || ringParent_.get() != &s->gameObject()) {
    if (ring_) engine().DestroyImmediate(ring_.get());
    Engine& e = engine();
    GameObject& ring = e.CreateObject("FocusRing", &s->gameObject().transform());
    ring.AddComponent<RectTransform>().StretchToParent();
    // The shadow reaches 4 units further than the rim, which leaves a dark edge outside the light
    // one.
    RingImage(e, "Shadow", ring.transform(), ringMargin + 4, ringSprite, ringShadow);
    RingImage(e, "Rim", ring.transform(), ringMargin, ringSprite, ringColor);
    ring_ = Ref<GameObject>(ring);
    ringParent_ = Ref<GameObject>(&s->gameObject());
  }
  if (!ring_->activeSelf()) ring_->SetActive(true);
}

void FocusNavigator::HideRing() {
  if (ring_ && ring_->activeSelf()) ring_->SetActive(false);
}

}  // namespace kb
