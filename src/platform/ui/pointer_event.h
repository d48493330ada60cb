#pragma once
// One pointer (the mouse or one finger) as the event system hands it to widgets, and
// the interface of the widgets that react to pointers.

#include "platform/math/math.h"

namespace kb {

class GameObject;

struct PointerEvent {
  /// -1 the mouse, -2 scripted clicks, 0.. touch fingers.
  int pointerId = -1;
  /// Window pixels, origin bottom-left.
  Vector2 position;
  /// Movement since the last event of this pointer, pixels.
  Vector2 delta;
  /// Where the press began.
  Vector2 pressPosition;
  /// The object whose handler took the press (empty when none).
  GameObject* pressTarget = nullptr;
  /// Whether the pointer is still over the object that took the press.
  bool overPressTarget = false;
};

/// Implemented by widgets that react to pointers. A handler on the hit object or one of
/// its ancestors (nearest first) receives the press; the same handler then gets the
/// drag, release and click of that pointer.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Whether it takes presses now; one that does not swallows them (nothing happens).
  virtual bool acceptsPointer() const { return true; }
  virtual void OnPointerEnter(const PointerEvent& e) {}
  virtual void OnPointerExit(const PointerEvent& e) {}
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnDrag(const PointerEvent& e) {}
  virtual void OnPointerUp(const PointerEvent& e) {}
  /// Released over the object that took the press.
  virtual void OnPointerClick(const PointerEvent& e) {}
};

}  // namespace kb
