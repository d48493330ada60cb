#pragma once
// An on-screen pedal or arrow: held while a finger (or the mouse) that pressed it stays
// on it. Several fingers work at once, each on its own button.

#include <map>

#include "platform/ui/selectable.h"

namespace kb {

class HoldButton : public Selectable {
 public:
  const char* typeName() const override { return "HoldButton"; }

  /// Held by at least one pointer that is still over it.
  bool isHeld() const;
  /// 1 while held, else 0.
  float value() const { return isHeld() ? 1.0f : 0.0f; }
  /// Pointers pressing it now (over it or dragged off).
  int pointerCount() const { return static_cast<int>(pointers_.size()); }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  std::map<int, bool> pointers_;  // pointer id -> over the button
};

}  // namespace kb
