#pragma once
// The on-screen steering wheel: a finger turns it round its centre, up to maxAngle
// either way; let go, it springs back to straight.

#include "platform/scene/behaviour.h"
#include "platform/ui/pointer_event.h"

namespace kb {

class SteeringWheel : public Behaviour, public PointerHandler {
  KB_BEHAVIOUR(SteeringWheel)

 public:
  /// Furthest turn either way, degrees.
  float maxAngle = 200.0f;
  /// Speed of the spring back once let go, degrees per real second.
  float releaseSpeed = 400.0f;
  /// Presses this close to the centre (pixels) do not turn it (the angle is unsteady there).
  float deadRadius = 12.0f;

  /// Current turn in degrees, positive clockwise on screen (a right turn).
  float angle() const { return angle_; }
  /// Turn as steering input, -1 (full left) .. 1 (full right).
  float value() const { return maxAngle > 0 ? angle_ / maxAngle : 0.0f; }
  bool isHeld() const { return pointer_ != kNone; }
  /// Turns it from code (clamped); the spring brings it back unless held.
  void setAngle(float degrees);

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  static constexpr int kNone = -1000;
  float PointerAngle(Vector2 pixel, bool& usable) const;
  void Apply();
  float angle_ = 0;
  int pointer_ = kNone;
  float lastPointerAngle_ = 0;
  bool tracking_ = false;
};

}  // namespace kb
