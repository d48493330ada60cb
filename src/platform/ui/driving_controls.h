#pragma once
// The driving controls on the screen: gas, brake, handbrake, left and right arrows and
// a steering wheel, each usable with its own finger at the same time. Their state is
// read each frame and handed to the driving package's OnScreenControls.

#include <algorithm>
#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/steering_wheel.h"

namespace kb {

class Engine;
class GameObject;
class Sprite;

class DrivingControls : public Component {
 public:
  const char* typeName() const override { return "DrivingControls"; }

  Ref<HoldButton> gasButton, brakeButton, handbrakeButton, leftButton, rightButton;
  /// A second brake pedal where the accelerator stands, for when the car accelerates by
  /// itself; built hidden.
  Ref<HoldButton> secondBrakeButton;
  Ref<SteeringWheel> wheel;

  /// 0 or 1 from the pedals.
  float gas() const { return held(gasButton); }
  /// Either brake pedal.
  float brake() const { return std::max(held(brakeButton), held(secondBrakeButton)); }
  bool handbrake() const { return held(handbrakeButton) > 0; }
  /// -1, 0 or 1 from the arrows (both held: 0).
  float arrowSteer() const { return held(rightButton) - held(leftButton); }
  /// -1..1 from the wheel (0 when it is hidden).
  float wheelSteer() const;
  /// Steering from whichever is shown: the wheel or the arrows.
  float steer() const;

  /// Shows the wheel in place of the arrows, or the arrows in place of the wheel.
  void ShowWheel(bool on);
  /// Shows the arrows and the wheel each as asked (both hidden when the car steers by tilt).
  void ShowSteering(bool arrows, bool wheel);
  bool wheelShown() const;
  bool arrowsShown() const;

  /// Pictures for the controls; any left empty draws as a translucent block.
  struct Look {
    std::shared_ptr<Sprite> left, right, gas, brake, handbrake, wheel;
  };
  /// Builds the controls as a full-screen panel "DrivingControls" under `canvasObject`:
  /// arrows (or the wheel) bottom-left, pedals and handbrake bottom-right.
  static DrivingControls& Build(Engine& engine, GameObject& canvasObject, const Look& look = {});

 private:
  static float held(const Ref<HoldButton>& b) { return b && b->isHeld() ? 1.0f : 0.0f; }
};

}  // namespace kb
