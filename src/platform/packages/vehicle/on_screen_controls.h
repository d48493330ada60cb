#pragma once
// The state of the on-screen driving controls: which buttons are held, how far the
// steering-wheel widget is turned, the device tilt, and whether the accelerator is shown.
// The widgets write into it; the player's car reads it through ToDriverInput. It sits on
// the HUD object that holds the controls, so hiding that object (a cutscene) takes the
// controls away and lets go of everything held.
//
// Steering source, by the package-wide SteeringSettings: the left/right buttons (both
// flags false), the wheel widget (wheelSteering) or the tilt (tiltSteering).
// Auto race: while the accelerator is hidden the car accelerates by itself and the player
// only steers and brakes.

#include "platform/packages/vehicle/driver_input.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace kb {

class GameObject;

class OnScreenControls : public Component {
 public:
  const char* typeName() const override { return "OnScreenControls"; }

  // Held buttons.
  bool gas() const { return gas_; }
  void setGas(bool held) { gas_ = held; }
  bool brake() const { return brake_; }
  void setBrake(bool held) { brake_ = held; }
  bool left() const { return left_; }
  void setLeft(bool held) { left_ = held; }
  bool right() const { return right_; }
  void setRight(bool held) { right_ = held; }
  bool handbrake() const { return handbrake_; }
  void setHandbrake(bool held) { handbrake_ = held; }

  /// The steering-wheel widget's turn as a share of its lock: -1 full left .. +1 full
  /// right (the widget maps its own degrees onto this). Out-of-range values are clamped.
  float wheelAngle() const { return wheelAngle_; }
  void setWheelAngle(float share);

  /// Sideways device tilt in g, positive with the right edge down. Unset, the car reads
  /// the device's own (InputState::acceleration().x).
  bool hasTilt() const { return hasTilt_; }
  float tilt() const { return tilt_; }
  void setTilt(float g);
  void clearTilt() { hasTilt_ = false; }
  /// Tilt in g that gives full lock (0.5 g is about 30 degrees). > 0.
  float tiltForFullLock = 0.5f;

  /// Whether the accelerator control is shown. With accelerateButton set, the button
  /// object's own active flag decides and setAccelerateVisible is ignored.
  bool accelerateVisible() const;
  void setAccelerateVisible(bool shown) { accelerateVisible_ = shown; }
  Ref<GameObject> accelerateButton;

  /// Lets go of every button and centres the wheel widget.
  void ReleaseAll();

  /// What these controls ask of the car. `deviceTiltG` is the device's sideways tilt, used
  /// when no tilt was set here. Reads as no input while the controls are hidden or
  /// disabled.
  DriverInput ToDriverInput(float deviceTiltG) const;

  void OnDisable() override { ReleaseAll(); }

 private:
  bool gas_ = false, brake_ = false, left_ = false, right_ = false, handbrake_ = false;
  float wheelAngle_ = 0;
  bool hasTilt_ = false;
  float tilt_ = 0;
  bool accelerateVisible_ = true;
};

}  // namespace kb
