/*
 * Turns a driver's input into steer angles, wheel torques and body forces for one car. Start
 * settles the settings, finds the body and sets ready_, without which FixedUpdate does nothing.
 * Each physics step then smooths the steering, lets Drive set motor and brake torque, and adds
 * anti-roll, downforce and drag. Smoothed steer, gear and engine speed carry over between steps.
 */
#include "platform/packages/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/math.h"
#include "platform/packages/vehicle/on_screen_controls.h"
#include "platform/packages/vehicle/player_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {

// Engine speed below the rev limit over which the drive fades out, rpm.
constexpr float kLimiterBand = 150;
// Below this speed (m/s) the clutch is open: no engine braking.
constexpr float kClutchOpenSpeed = 2;

}  // namespace

float CarController::speedKmh() const {
  const Rigidbody* rb = body_.get();
  return rb ? rb->velocity().magnitude() * 3.6f : 0.0f;
}

float CarController::forwardSpeed() const {
  const Rigidbody* rb = body_.get();
  return rb ? Vector3::Dot(rb->velocity(), transform().forward()) : 0.0f;
}

void CarController::Start() {
  const std::string who = "CarController on '" + gameObject().name() + "': ";
  if (std::string problem = settings.Problem(); !problem.empty()) {
    log::Error(who + problem + "; the car drives with the default settings instead");
    settings = CarSettings{};
  }
  body_ = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
  if (!body_) {
    log::Error(who + "the car's root object has no Rigidbody; add one so the car can drive");
    return;
  }
  if (!frontLeft || !frontRight || !rearLeft || !rearRight)
    log::Error(who +
               "frontLeft, frontRight, rearLeft and rearRight must each name a WheelCollider; "
               "the car drives on the ones it has");
  if (playerControlled && !onScreenControls)
    onScreenControls = Ref<OnScreenControls>(engine().FindObjectOfType<OnScreenControls>(true));
  gearbox_.Reset();
  steer_ = steerAngle_ = 0;
  rpm_ = settings.idleRpm;
  ready_ = true;
}

void CarController::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!ready_ || !rb) return;
  const float dt = time().fixedDeltaTime();
  if (playerControlled) input = ReadPlayerInput(services().input, onScreenControls.get());
  DriverInput in = input.Clamped();
  if (holdOnBrakes) {
    in = DriverInput{};
    // The handbrake adds to the full foot brake that Drive applies when held. Only the local copy
    // was cleared, so `input` keeps its value.
    in.handbrake = true;
  }
  if ((in.throttle > 0 || in.brake > 0 || in.steer != 0) && rb->IsSleeping()) rb->WakeUp();

  const Vector3 velocity = rb->velocity();
  const float speed = velocity.magnitude();
  const float vf = Vector3::Dot(velocity, transform().forward());

  // Steering: the input eases towards the driver's steer, the lock narrows with speed.
  const float target = in.steer;
  // Only moving further out on the same side counts as outwards. From 0.5, a target of 1 eases at
  // steerSpeed, while 0.2, 0 or -1 uses steerReturnSpeed.
  const bool outwards = target != 0 && (steer_ == 0 || (target > 0) == (steer_ > 0)) &&
                        std::fabs(target) > std::fabs(steer_);
  const float rate = outwards ? settings.steerSpeed : settings.steerReturnSpeed;
  steer_ = Mathf::MoveTowards(steer_, target, rate * dt);
  const float lock = settings.SteerLock(vf);
  steerAngle_ = steer_ * lock;
  for (WheelCollider* w : {frontLeft.get(), frontRight.get()})
    if (w) w->steerAngle = steerAngle_;

  Drive(in, vf, dt, holdOnBrakes);

  AntiRoll(frontLeft.get(), frontRight.get(), settings.antiRollFront);
  AntiRoll(rearLeft.get(), rearRight.get(), settings.antiRollRear);
  if (speed > 0) {
    // Both forces grow with the square of speed: at 20 m/s the defaults give 400 N of downforce
    // and 160 N of drag.
    rb->AddForce(transform().up() * (-settings.downforce * speed * speed));
    rb->AddForce(velocity * (-settings.airDrag * speed));
  }
}

void CarController::Drive(const DriverInput& in, float vf, float dt, bool held) {
  WheelCollider* fl = frontLeft.get();
  WheelCollider* fr = frontRight.get();
  WheelCollider* rl = rearLeft.get();
  WheelCollider* rr = rearRight.get();
  const bool frontDriven = settings.drivenAxle != DrivenAxle::Rear;
  const bool rearDriven = settings.drivenAxle != DrivenAxle::Front;
  WheelCollider* driven[4] = {};
  int n = 0;
  if (frontDriven) {
    if (fl) driven[n++] = fl;
    if (fr) driven[n++] = fr;
  }
  if (rearDriven) {
    if (rl) driven[n++] = rl;
    if (rr) driven[n++] = rr;
  }

  // Engine speed follows the driven wheels through the selected gear.
  gearbox_.Update(settings, in.throttle, in.brake, vf, rpm_, dt);
  const float ratio = gearbox_.Ratio(settings);
  float wheelRpm = 0;
  for (int i = 0; i < n; ++i) wheelRpm += driven[i]->rpm();
  if (n > 0) wheelRpm /= static_cast<float>(n);
  // The gearbox update above used the previous step's rpm_; the torque below uses this one. Idle
  // is the floor, also when no driven wheel is present and wheelRpm is 0.
  rpm_ = std::max(settings.idleRpm, std::fabs(wheelRpm * ratio));

  // Held: no drive in any gear, and the foot brake down without selecting reverse.
  const float pedal = held ? 0.0f : gearbox_.Drive(in.throttle, in.brake);
  const float footBrake = held ? 1.0f : gearbox_.Brake(in.throttle, in.brake);
  float engineTorque = 0;
  if (!gearbox_.shifting()) {
    // Fades the drive out ahead of the limit: with the default of 6500 rpm, 6350 gives 1, 6425
    // gives 0.5 and 6500 gives 0.
    const float limiter = Mathf::Clamp01((settings.revLimitRpm - rpm_) / kLimiterBand);
    engineTorque = settings.torqueCurve.Evaluate(rpm_) * pedal * limiter;
  }
  const float axleTorque = engineTorque * ratio * settings.drivetrainEfficiency;
  float engineBrake = 0;
  if (pedal <= 0 && !gearbox_.shifting() && std::fabs(vf) > kClutchOpenSpeed)
    engineBrake = settings.engineBrakeTorque * std::fabs(ratio);

  // Clears all four first, since only driven wheels are assigned below and the others would keep
  // an older torque.
  for (WheelCollider* w : {fl, fr, rl, rr})
    if (w) w->motorTorque = 0;
  // The 0.5 splits an axle between its two wheels: at full pedal the defaults give 6000 * 0.6 *
  // 0.5 = 1800 N·m per front wheel and 1200 per rear one.
  const float brakeFront = settings.brakeTorque * settings.frontBrakeBias * footBrake * 0.5f;
  const float brakeRear = settings.brakeTorque * (1 - settings.frontBrakeBias) * footBrake * 0.5f;
  if (fl) fl->brakeTorque = brakeFront;
  if (fr) fr->brakeTorque = brakeFront;
  const float hand = in.handbrake ? settings.handbrakeTorque : 0.0f;
  if (rl) rl->brakeTorque = brakeRear + hand;
  if (rr) rr->brakeTorque = brakeRear + hand;
  for (int i = 0; i < n; ++i) {
    driven[i]->motorTorque = axleTorque / static_cast<float>(n);
    // Must follow the plain brake assignments above, which would overwrite it. n counts only the
    // wheels present, so a missing one's share goes to the rest.
    driven[i]->brakeTorque += engineBrake / static_cast<float>(n);
  }
  // The tyres' own drag, and with both feet off the pedals the car slows by itself and
  // then stays where it stopped.
  const bool coasting = pedal <= 0 && footBrake <= 0;
  for (WheelCollider* w : {fl, fr, rl, rr}) {
    if (!w) continue;
    WheelHit hit;
    // Load times radius turns the resistance share into a torque: 0.015 * 3500 N * 0.33 m is about
    // 17 N·m. A wheel in the air gets none.
    if (w->GetGroundHit(hit)) w->brakeTorque += settings.rollingResistance * hit.force * w->radius;
    if (coasting) w->brakeTorque += settings.coastBrakeTorque * 0.25f;
  }
}

// With a stiffness of 6000, compressions of 0.75 and 0.25 push up with 3000 N at the left wheel
// and down with 3000 N at the right. A wheel off the ground gets no force, so the pair then no
// longer cancels out.
void CarController::AntiRoll(WheelCollider* left, WheelCollider* right, float stiffness) {
  Rigidbody* rb = body_.get();
  if (!left || !right || stiffness <= 0 || !rb) return;
  // The bar lifts the body over the more compressed wheel and pulls it down over the other.
  const float force = (left->compression() - right->compression()) * stiffness;
  if (force == 0) return;
  const Vector3 up = transform().up();
  if (left->isGrounded()) rb->AddForceAtPosition(up * force, left->transform().position());
  if (right->isGrounded()) rb->AddForceAtPosition(up * -force, right->transform().position());
}

}  // namespace kb
