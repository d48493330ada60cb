#pragma once
// Drives one car: sits on the car's root object (which carries its Rigidbody) and turns
// the driver input into engine torque, gear changes, steering and brakes on the car's four
// wheel colliders, with anti-roll bars, downforce and air drag to keep it planted.
//
// Every physics step it reads `input` (filled from the player's controls first when
// playerControlled), then sets the wheels' motor torque, brake torque and steer angle for
// the step that follows.

#include "platform/packages/vehicle/car_settings.h"
#include "platform/packages/vehicle/driver_input.h"
#include "platform/packages/vehicle/gearbox.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {

class OnScreenControls;
class WheelCollider;

class CarController : public Behaviour {
  KB_BEHAVIOUR(CarController)

 public:
  // Scene data.
  Ref<WheelCollider> frontLeft, frontRight, rearLeft, rearRight;
  /// Checked when the car starts; unusable settings are reported and the defaults used.
  CarSettings settings;
  /// True: the player drives, and every step `input` is filled from the keyboard, the
  /// game controller and the on-screen controls. False: whoever drives (the autopilot, a
  /// script, a test) writes `input` and the car keeps what was written.
  bool playerControlled = true;
  /// The on-screen controls the player drives with; unset, the first in the scene is used.
  Ref<OnScreenControls> onScreenControls;

  /// The one driver input the car reads.
  DriverInput input;
  /// While set, the car takes no throttle or steering from anyone (player or not) and
  /// stands on its brakes: the game holds it while the driver has nothing to say (a
  /// cutscene, a panel). The input is left as it was written.
  bool holdOnBrakes = false;

  // What the car is doing (as of the last physics step).
  /// Speed in km/h, unsigned (forwards and backwards alike), as the player is shown it.
  float speedKmh() const;
  /// Speed along the car's nose, m/s; negative while rolling backwards.
  float forwardSpeed() const;
  /// The steering input after smoothing, -1 full left .. +1 full right (what the cabin
  /// wheel turns with).
  float steerInput() const { return steer_; }
  /// Front wheels' steer angle, degrees, positive to the right.
  float steerAngle() const { return steerAngle_; }
  /// Gearbox::kReverse (-1) or the forward gear 1..n.
  int gear() const { return gearbox_.gear(); }
  bool shifting() const { return gearbox_.shifting(); }
  /// Engine speed, rpm (idleRpm at a standstill).
  float rpm() const { return rpm_; }
  /// The car's body, or nullptr when the root object has none.
  Rigidbody* rigidbody() const { return body_.get(); }

  void Start() override;
  void FixedUpdate() override;

 private:
  void Drive(const DriverInput& in, float forwardSpeed, float dt, bool held);
  void AntiRoll(WheelCollider* left, WheelCollider* right, float stiffness);

  Ref<Rigidbody> body_;
  Gearbox gearbox_;
  float steer_ = 0;
  float steerAngle_ = 0;
  float rpm_ = 0;
  bool ready_ = false;
};

}  // namespace kb
