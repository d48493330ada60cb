/*
 * Turns touches and the mouse into widget callbacks. Update() gathers one sample per pointer, and
 * ProcessPointers() compares the samples with the table of known pointers and calls Down(), Move()
 * and Up(). Fingers have ids from 0, the mouse is -1 and Tap() uses -2. The widget that took a
 * press is remembered until release, so drags and the release go to it wherever the pointer is by
 * then.
 */
#include "platform/ui/event_system.h"

#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace kb {

namespace {
PointerHandler* AsHandler(Component* c) {
  return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}
}  // namespace

UiSystem* EventSystem::ui() const {
  return engine().services().ui;
}

void EventSystem::Update() {
  InputState* in = engine().services().input;
  if (!in || !ui()) return;
  std::vector<PointerSample> samples;
  bool anyTouch = false;
  for (const Touch& t : in->touches()) {
    anyTouch = true;
    PointerSample s;
    s.pointerId = t.fingerId;
    s.position = t.position;
    s.pressed = t.phase == TouchPhase::Began;
    s.released = t.phase == TouchPhase::Ended;
    // In its last frame a touch counts as released and no longer held, which makes
    // ProcessPointers() call Up().
    s.held = !s.released;
    samples.push_back(s);
  }
  // While fingers are down the mouse is left alone: devices often echo a touch as a click.
  if (!anyTouch) {
    PointerSample m;
    m.pointerId = -1;
    m.position = in->mousePosition();
    m.pressed = in->GetMouseButtonDown(0);
    m.held = in->GetMouseButton(0);
    m.released = in->GetMouseButtonUp(0);
    samples.push_back(m);
  } else if (auto it = pointers_.find(-1); it != pointers_.end()) {
    // This sample is not held, so a mouse press in progress is released where the mouse last was,
    // and the entry stays in the table.
    PointerSample m;
    m.pointerId = -1;
    m.position = it->second.position;
    samples.push_back(m);
  }
  ProcessPointers(samples);
}

void EventSystem::OnDisable() {
  for (auto& [id, p] : pointers_) {
    // Pressed widgets get their release before the table is emptied, so none is left waiting for
    // one.
    if (p.held) Up(id, p);
    SetHover(id, p, nullptr);
  }
  pointers_.clear();
}

PointerEvent EventSystem::EventFor(int id, const Pointer& p) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.pressTarget = p.press ? &p.press->gameObject() : nullptr;
  return e;
}

// The old widget hears its exit before the new one hears its enter. Nothing is sent while the
// pointer stays on the same handler.
void EventSystem::SetHover(int id, Pointer& p, Component* handler) {
  if (p.hover == handler) return;
  PointerEvent e = EventFor(id, p);
  if (PointerHandler* old = AsHandler(p.hover.get()))
    engine().Guard(p.hover.get(), "OnPointerExit", [&] { old->OnPointerExit(e); });
  p.hover = Ref<Component>(handler);
  if (PointerHandler* h = AsHandler(handler))
    engine().Guard(handler, "OnPointerEnter", [&] { h->OnPointerEnter(e); });
}

void EventSystem::Down(int id, Pointer& p) {
  UiSystem* u = ui();
  Component* handler = u ? u->HandlerAt(p.position) : nullptr;
  // Set even when nothing is hit, so a finger dragged from empty space onto a button does not
  // start a press there.
  p.held = true;
  p.pressPosition = p.position;
  p.press.reset();
  // Fingers hover only from press to release; the mouse gets its hover in Move().
  if (id >= 0) SetHover(id, p, handler);
  PointerHandler* h = AsHandler(handler);
  // A press on empty space clears the selection, while a handler that refuses the press leaves it
  // alone.
  if (!h || !h->acceptsPointer()) {
    // Nothing to press, or a widget that swallows the press.
    if (!h) selected_.reset();
    return;
  }
  p.press = Ref<Component>(handler);
  if (dynamic_cast<Selectable*>(handler))
    selected_ = Ref<GameObject>(&handler->gameObject());
  else
    selected_.reset();
  PointerEvent e = EventFor(id, p);
  e.overPressTarget = true;
  engine().Guard(handler, "OnPointerDown", [&] { h->OnPointerDown(e); });
}

void EventSystem::Move(int id, Pointer& p, Vector2 to) {
  Vector2 delta = to - p.position;
  p.position = to;
  if (id == -1) {
    UiSystem* u = ui();
    SetHover(id, p, u ? u->HandlerAt(to) : nullptr);
  }
  if (!p.held || (delta.x == 0 && delta.y == 0)) return;
  // Drags go to the widget that took the press, not the one now underneath; overPressTarget tells
  // it whether the pointer is still on it.
  Component* target = p.press.get();
  PointerHandler* h = AsHandler(target);
  if (!h) return;
  PointerEvent e = EventFor(id, p);
  e.delta = delta;
  e.overPressTarget = ui() && ui()->HandlerAt(to) == target;
  engine().Guard(target, "OnDrag", [&] { h->OnDrag(e); });
}

void EventSystem::Up(int id, Pointer& p) {
  p.held = false;
  Component* target = p.press.get();
  PointerHandler* h = AsHandler(target);
  if (h) {
    UiSystem* u = ui();
    // Tested before OnPointerUp runs, so changes that callback makes to the layout do not affect
    // whether this counts as over. The release is sent in either case, the click only when over.
    bool over = u && u->HandlerAt(p.position) == target;
    PointerEvent e = EventFor(id, p);
    e.overPressTarget = over;
    engine().Guard(target, "OnPointerUp", [&] { h->OnPointerUp(e); });
    // The widget may have been destroyed by its own release.
    if (over && p.press && h->acceptsPointer())
      engine().Guard(target, "OnPointerClick", [&] { h->OnPointerClick(e); });
  }
  p.press.reset();
  if (id >= 0) SetHover(id, p, nullptr);
}

void EventSystem::ProcessPointers(const std::vector<PointerSample>& samples) {
  // The hit tests below depend on widget positions, so the layout is refreshed before the first of
  // them.
  if (UiSystem* u = ui()) u->RefreshLayout();
  // Fingers that vanished without an end are let go where they were.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool present = false;
    for (auto& s : samples) present |= s.pointerId == it->first;
    if (!present) {
      if (it->second.held) Up(it->first, it->second);
      SetHover(it->first, it->second, nullptr);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PointerSample& s : samples) {
    auto [it, fresh] = pointers_.try_emplace(s.pointerId);
    Pointer& p = it->second;
    // A new pointer starts at its own sample, so its first Move() has a zero delta and sends no
    // drag.
    if (fresh) p.position = s.position;
    if (s.pressed && !p.held) {
      // The jump to the pressed position is made directly, so it is not reported as a drag.
      p.position = s.position;
      Down(s.pointerId, p);
    } else {
      Move(s.pointerId, p, s.position);
      // A press whose down this event system missed (it was just enabled) starts here.
      if (s.held && !p.held && !s.released) Down(s.pointerId, p);
    }
    // Checked after the press, so a sample both pressed and released runs Down() and Up() in one
    // pass and a very short tap still clicks.
    if ((s.released || !s.held) && p.held) Up(s.pointerId, p);
  }
  // Ended touches leave the table once released.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // The mouse entry stays when not held, because its position and hover carry over to the next
    // frame.
    if (it->first >= 0 && !it->second.held)
      it = pointers_.erase(it);
    else
      ++it;
  }
}

void EventSystem::Tap(Vector2 pixel) {
  if (UiSystem* u = ui()) u->RefreshLayout();
  // The pointer is local and never enters the table, so real fingers and the mouse are
  // undisturbed. With id -2 it sends no hover events, though it does change the selection.
  Pointer p;
  p.position = pixel;
  Down(-2, p);
  Up(-2, p);
}

bool EventSystem::IsPointerOverGameObject() const {
  UiSystem* u = ui();
  if (!u) return false;
  if (InputState* in = engine().services().input) {
    for (const Touch& t : in->touches())
      if (u->RaycastAt(t.position)) return true;
    // The mouse counts only when no finger is down; with touches present their positions alone
    // decide.
    if (in->touches().empty()) return u->RaycastAt(in->mousePosition()) != nullptr;
    return false;
  }
  // Without an input service the last known pointer positions are tested instead.
  for (auto& [id, p] : pointers_)
    if (u->RaycastAt(p.position)) return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  UiSystem* u = ui();
  if (!u) return false;
  if (InputState* in = engine().services().input) {
    if (pointerId == -1) return u->RaycastAt(in->mousePosition()) != nullptr;
    for (const Touch& t : in->touches())
      if (t.fingerId == pointerId) return u->RaycastAt(t.position) != nullptr;
    return false;
  }
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && u->RaycastAt(it->second.position) != nullptr;
}

GameObject* EventSystem::pressTargetOf(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // An unknown pointer and one that pressed no widget both give nullptr.
  if (it == pointers_.end() || !it->second.press) return nullptr;
  return &it->second.press->gameObject();
}

}  // namespace kb
