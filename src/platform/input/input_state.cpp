/*
 * Collects input events between frames and turns them into the state that the Get methods report.
 * The setters only queue events through Push; BeginFrame ends the last frame's one-frame flags,
 * applies the queue in order, then works out the key axes and the emulated tilt from the result. A
 * queued event is invisible to readers until the next BeginFrame, so reads within one frame agree
 * with each other.
 */
#include "platform/input/input_state.h"

#include <charconv>
#include <cmath>

#include "platform/input/input_names.h"
#include "platform/runtime/log.h"

namespace kb {
namespace {

using Type = InputEvent::Type;

// Takes the value further from zero, and a on a tie: pick(0.5, -1) is -1, pick(1, -1) is 1.
float pick(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

std::string num(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool validButton(int b) {
  return b >= 0 && b < 3;
}

}  // namespace

// One entry per slot of the name tables, so an index from KeyIndex or AxisIndex fits once it is
// known not to be -1.
InputState::InputState()
    : held_(input::KeyNames().size()),
      down_(input::KeyNames().size()),
      up_(input::KeyNames().size()),
      axes_(input::Axes().size()) {}

int InputState::key(const std::string& name) const {
  int k = input::KeyIndex(name);
  if (k < 0) log::ErrorOnce("input.key." + name, "input: there is no key named \"" + name + "\"");
  return k;
}

int InputState::axis(const std::string& name) const {
  int a = input::AxisIndex(name);
  if (a < 0) log::ErrorOnce("input.axis." + name, "input: there is no axis named \"" + name + "\"");
  return a;
}

bool InputState::GetKey(const std::string& name) const {
  int k = key(name);
  return k >= 0 && held_[k];
}
bool InputState::GetKeyDown(const std::string& name) const {
  int k = key(name);
  return k >= 0 && down_[k];
}
bool InputState::GetKeyUp(const std::string& name) const {
  int k = key(name);
  return k >= 0 && up_[k];
}

namespace {
// The keys of a button are judged separately. With Space held, pressing JoystickButton0 makes
// GetButtonDown("Jump") true again, and releasing one of them makes GetButtonUp true while the
// other is still held.
template <class F>
bool anyButtonKey(const std::string& name, F&& test) {
  const auto& keys = input::ButtonKeys(name);
  if (keys.empty())
    log::ErrorOnce("input.button." + name, "input: there is no button named \"" + name + "\"");
  for (int k : keys)
    if (test(k)) return true;
  return false;
}
}  // namespace

bool InputState::GetButton(const std::string& name) const {
  return anyButtonKey(name, [&](int k) { return held_[k] != 0; });
}
bool InputState::GetButtonDown(const std::string& name) const {
  return anyButtonKey(name, [&](int k) { return down_[k] != 0; });
}
bool InputState::GetButtonUp(const std::string& name) const {
  return anyButtonKey(name, [&](int k) { return up_[k] != 0; });
}

// The value from keys, pointer or wheel, before any value given to SetAxis is considered; a must
// be a valid slot. Mouse and wheel values are sums of the frame's movement and are not scaled by
// dt.
float InputState::derived(int a) const {
  switch (input::Axes()[a].kind) {
    case input::AxisKind::Keys:
      return axes_[a].smoothed;
    case input::AxisKind::MouseX:
      return pointerDelta_.x * kPointerSensitivity;
    case input::AxisKind::MouseY:
      return pointerDelta_.y * kPointerSensitivity;
    case input::AxisKind::ScrollWheel:
      return scroll_.y * kWheelSensitivity;
  }
  return 0;
}

float InputState::GetAxis(const std::string& name) const {
  int a = axis(name);
  if (a < 0) return 0;
  float v = derived(a);
  // A set value lasts until it is set again or ReleaseAll comes, and it competes with the keys
  // instead of replacing them: with Right fully held (1), a set 0.3 still gives 1, and a set 0
  // leaves the keys in charge.
  return axes_[a].hasSet ? pick(v, axes_[a].set) : v;
}

float InputState::GetAxisRaw(const std::string& name) const {
  int a = axis(name);
  if (a < 0) return 0;
  // Only key axes have a separate raw value, which is -1, 0 or 1 with no ramp.
  float v = input::Axes()[a].kind == input::AxisKind::Keys ? axes_[a].raw : derived(a);
  return axes_[a].hasSet ? pick(v, axes_[a].set) : v;
}

bool InputState::GetMouseButton(int b) const {
  return validButton(b) && pointerHeld_[b];
}
bool InputState::GetMouseButtonDown(int b) const {
  return validButton(b) && pointerDown_[b];
}
bool InputState::GetMouseButtonUp(int b) const {
  return validButton(b) && pointerUp_[b];
}

// Takes events unchecked, so apply tests key names, axis names and button numbers again.
void InputState::Push(InputEvent e) {
  queue_.push_back(std::move(e));
}

namespace {
InputEvent event(Type type, std::string name = {}, int id = 0, Vector2 pos = {}, float value = 0,
                 Vector3 vec = {}) {
  InputEvent e;
  e.type = type;
  e.name = std::move(name);
  e.id = id;
  e.pos = pos;
  e.value = value;
  e.vec = vec;
  return e;
}
}  // namespace

void InputState::KeyDown(const std::string& name) {
  if (key(name) >= 0) Push(event(Type::KeyDown, name));
}
void InputState::KeyUp(const std::string& name) {
  if (key(name) >= 0) Push(event(Type::KeyUp, name));
}
void InputState::SetAxis(const std::string& name, float value) {
  // A NaN or infinity is dropped here, since it would stay in the axis until the next set.
  if (axis(name) >= 0 && std::isfinite(value)) Push(event(Type::Axis, name, 0, {}, value));
}
void InputState::PointerDown(int button, Vector2 pos) {
  if (validButton(button)) Push(event(Type::PointerDown, {}, button, pos));
}
void InputState::PointerUp(int button, Vector2 pos) {
  if (validButton(button)) Push(event(Type::PointerUp, {}, button, pos));
}
void InputState::PointerMove(Vector2 pos) {
  Push(event(Type::PointerMove, {}, 0, pos));
}
void InputState::Scroll(Vector2 delta) {
  Push(event(Type::Scroll, {}, 0, delta));
}
void InputState::TouchDown(int id, Vector2 pos) {
  Push(event(Type::TouchDown, {}, id, pos));
}
void InputState::TouchMove(int id, Vector2 pos) {
  Push(event(Type::TouchMove, {}, id, pos));
}
void InputState::TouchUp(int id, Vector2 pos) {
  Push(event(Type::TouchUp, {}, id, pos));
}
void InputState::SetAcceleration(Vector3 g) {
  Push(event(Type::Acceleration, {}, 0, {}, 0, g));
}
void InputState::SetTiltEmulation(bool on) {
  Push(event(Type::TiltEmulation, {}, on ? 1 : 0));
}
void InputState::ReleaseAll() {
  Push(event(Type::ReleaseAll));
}

// Must run after the one-frame flags are cleared, as it sets them. The key, button and touch cases
// ignore events that don't fit the present state, such as the release of a key that is not held.
void InputState::apply(const InputEvent& e) {
  // Skips ended touches, so a finger id can be used again while its old touch is still listed for
  // this frame.
  auto findTouch = [&](int id) -> int {
    for (size_t i = 0; i < touches_.size(); ++i)
      if (touches_[i].fingerId == id && touches_[i].phase != TouchPhase::Ended)
        return static_cast<int>(i);
    return -1;
  };
  switch (e.type) {
    case Type::KeyDown: {
      int k = input::KeyIndex(e.name);
      // A repeated press leaves down_ alone. A key pressed and released within one frame ends with
      // held_ 0 but both down_ and up_ 1, so the tap is not missed.
      if (k >= 0 && !held_[k]) held_[k] = down_[k] = 1;
      break;
    }
    case Type::KeyUp: {
      int k = input::KeyIndex(e.name);
      if (k >= 0 && held_[k]) {
        held_[k] = 0;
        up_[k] = 1;
      }
      break;
    }
    case Type::Axis: {
      int a = input::AxisIndex(e.name);
      if (a >= 0) {
        axes_[a].hasSet = true;
        axes_[a].set = e.value;
      }
      break;
    }
    case Type::PointerDown:
      if (!validButton(e.id)) break;
      // The position jumps here without adding to pointerDelta_: from (10, 10), a press at (50,
      // 10) and a move to (55, 10) give a delta of 5 in x, not 45.
      pointer_ = e.pos;
      if (!pointerHeld_[e.id]) pointerHeld_[e.id] = pointerDown_[e.id] = true;
      break;
    case Type::PointerUp:
      if (!validButton(e.id)) break;
      pointer_ = e.pos;
      if (pointerHeld_[e.id]) {
        pointerHeld_[e.id] = false;
        pointerUp_[e.id] = true;
      }
      break;
    case Type::PointerMove:
      // Summed, as several moves can arrive in one frame. The difference must be taken before
      // pointer_ is overwritten.
      pointerDelta_ += e.pos - pointer_;
      pointer_ = e.pos;
      break;
    case Type::Scroll:
      scroll_ += e.pos;
      break;
    case Type::TouchDown:
      if (findTouch(e.id) < 0) {
        touches_.push_back({e.id, e.pos, {}, TouchPhase::Began});
        // endNextFrame_ runs parallel to touches_, so both must grow and shrink together.
        endNextFrame_.push_back(0);
      }
      break;
    case Type::TouchMove: {
      int i = findTouch(e.id);
      if (i < 0) break;
      Touch& t = touches_[i];
      t.deltaPosition += e.pos - t.position;
      t.position = e.pos;
      // Began outlasts moves in the same frame, so readers still see the touch start.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      break;
    }
    case Type::TouchUp: {
      int i = findTouch(e.id);
      if (i < 0) break;
      Touch& t = touches_[i];
      t.deltaPosition += e.pos - t.position;
      t.position = e.pos;
      // A touch shows Began for one frame even when the finger lifts at once.
      if (t.phase == TouchPhase::Began)
        endNextFrame_[i] = 1;
      else
        t.phase = TouchPhase::Ended;
      break;
    }
    case Type::Acceleration:
      acceleration_ = e.vec;
      break;
    case Type::TiltEmulation:
      tiltEmulation_ = e.id != 0;
      break;
    case Type::ReleaseAll:
      // What was held gets its up flag as in an ordinary release, and touches end by the TouchUp
      // rule. Set axis values are dropped at once, while key axes still move back to 0 at the rate
      // of kKeyGravity.
      for (size_t k = 0; k < held_.size(); ++k)
        if (held_[k]) {
          held_[k] = 0;
          up_[k] = 1;
        }
      for (int b = 0; b < 3; ++b)
        if (pointerHeld_[b]) {
          pointerHeld_[b] = false;
          pointerUp_[b] = true;
        }
      for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].phase == TouchPhase::Began)
          endNextFrame_[i] = 1;
        else
          touches_[i].phase = TouchPhase::Ended;
      for (AxisState& a : axes_) a.hasSet = false;
      break;
  }
}

void InputState::BeginFrame(float dt) {
  // !(dt >= 0) also catches NaN, which a test for dt < 0 would let through.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  frameTime_ = dt;
  ++frames_;

  // Last frame's one-frame facts end.
  std::fill(down_.begin(), down_.end(), 0);
  std::fill(up_.begin(), up_.end(), 0);
  for (int b = 0; b < 3; ++b) pointerDown_[b] = pointerUp_[b] = false;
  pointerDelta_ = {};
  scroll_ = {};
  size_t kept = 0;
  // Packs the surviving touches to the front in place; kept never passes i, so no unread entry is
  // overwritten. From [Ended, Moved] one entry is left, Stationary with a zero delta. A touch
  // flagged in endNextFrame_ shows Ended in this frame and is dropped in the next.
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (touches_[i].phase == TouchPhase::Ended) continue;
    Touch t = touches_[i];
    t.deltaPosition = {};
    t.phase = endNextFrame_[i] ? TouchPhase::Ended : TouchPhase::Stationary;
    touches_[kept] = t;
    endNextFrame_[kept] = 0;
    ++kept;
  }
  touches_.resize(kept);
  endNextFrame_.resize(kept);

  applied_.clear();
  // The swap leaves queue_ empty for new events and keeps this frame's events in applied_.
  applied_.swap(queue_);
  for (const InputEvent& e : applied_) apply(e);

  // Key axes.
  const auto& defs = input::Axes();
  // Must follow the events, since it reads held_. Opposite keys held together cancel to a target
  // of 0.
  for (size_t a = 0; a < defs.size(); ++a) {
    if (defs[a].kind != input::AxisKind::Keys) continue;
    auto anyHeld = [&](const std::vector<int>& keys) {
      for (int k : keys)
        if (held_[k]) return true;
      return false;
    };
    float target =
        (anyHeld(defs[a].positive) ? 1.0f : 0.0f) - (anyHeld(defs[a].negative) ? 1.0f : 0.0f);
    AxisState& s = axes_[a];
    s.raw = target;
    if (target != 0) {
      // With smoothed at 0.6 and a new target of -1, the ramp starts from 0 and does not have to
      // run down from 0.6 first. MoveTowards stops at the target, so the value stays within -1 to
      // 1.
      if (s.smoothed != 0 && (s.smoothed > 0) != (target > 0)) s.smoothed = 0;  // snap on reversal
      s.smoothed = Mathf::MoveTowards(s.smoothed, target, kKeySensitivity * dt);
    } else {
      s.smoothed = Mathf::MoveTowards(s.smoothed, 0, kKeyGravity * dt);
    }
  }

  // Comes last because GetAxis needs this frame's smoothed value. It overwrites acceleration
  // events applied above; "Horizontal" at 0.5 gives (0.5, 0, -1).
  if (tiltEmulation_) acceleration_ = {GetAxis("Horizontal"), 0, -1};
}

// Idle keys, axes and buttons are left out, while the frame, pointer and acceleration lines are
// always there.
std::string InputState::Describe() const {
  std::string out = "frame " + std::to_string(frames_) + " dt " + num(frameTime_) + "\n";
  const auto& names = input::KeyNames();
  for (size_t k = 0; k < names.size(); ++k)
    if (held_[k] || down_[k] || up_[k])
      out += "key " + names[k] + (held_[k] ? " held" : "") + (down_[k] ? " down" : "") +
             (up_[k] ? " up" : "") + "\n";
  for (const auto& def : input::Axes()) {
    float v = GetAxis(def.name), r = GetAxisRaw(def.name);
    if (v != 0 || r != 0) out += "axis " + def.name + " " + num(v) + " raw " + num(r) + "\n";
  }
  out += "pointer " + num(pointer_.x) + " " + num(pointer_.y) + " delta " + num(pointerDelta_.x) +
         " " + num(pointerDelta_.y) + "\n";
  for (int b = 0; b < 3; ++b)
    if (pointerHeld_[b] || pointerDown_[b] || pointerUp_[b])
      out += "button " + std::to_string(b) + (pointerHeld_[b] ? " held" : "") +
             (pointerDown_[b] ? " down" : "") + (pointerUp_[b] ? " up" : "") + "\n";
  // The order must match TouchPhase, whose values index this array.
  static const char* phases[] = {"began", "moved", "stationary", "ended"};
  for (const Touch& t : touches_)
    out += "touch " + std::to_string(t.fingerId) + " " + phases[static_cast<int>(t.phase)] + " " +
           num(t.position.x) + " " + num(t.position.y) + " delta " + num(t.deltaPosition.x) + " " +
           num(t.deltaPosition.y) + "\n";
  out += "accel " + num(acceleration_.x) + " " + num(acceleration_.y) + " " + num(acceleration_.z) +
         "\n";
  return out;
}

}  // namespace kb
