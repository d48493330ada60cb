/*
 * Turns the input axes into wheel torque, brakes and steering, and keeps the visible parts in
 * step. Update handles the cameras, motor torque and steering; FixedUpdate measures speed, applies
 * the brake and updates drag, wheel models and lights. The two share speed and Fdrag, which
 * FixedUpdate writes and Update reads. Most references are optional and checked before use.
 */
#include "game/vehicle/kit/car.h"

#include <algorithm>

#include "game/core/tags.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/input/input_state.h"
#include "platform/runtime/log.h"

namespace kb::game {

namespace {
std::shared_ptr<Material> LightMaterial(GameObject* light) {
  if (!light) return nullptr;
  auto* r = light->GetComponent<MeshRenderer>();
  return r ? r->material() : nullptr;
}
}  // namespace

void car::Start() {
  if (auto* rb = gameObject().GetComponent<Rigidbody>(); rb && centerOfMass)
    rb->setCenterOfMass(centerOfMass->localPosition());
  if (!backLights.empty()) {
    // The first light's tint serves all rear lights; afterwards only its alpha changes, in
    // HandBrake.
    if (auto m = LightMaterial(backLights[0].get())) color = m->GetColor("_TintColor");
  }
  if (hands) hands->SetActive(false);
  // Starts at 1 so that rig 0 keeps its state.
  for (size_t k = 1; k < cams.size(); ++k)
    if (cams[k]) cams[k]->SetActive(false);
  if (steerWheel) rot = steerWheel->localRotation();
}

void car::Update() {
  if (!controlled) return;
  CameraSwitch();
  control();
  Steer();
}

void car::Steer() {
  const float h = input().GetAxis("Horizontal");
  // At 81 km/h, 22.5 m/s, the lock is halfway between 32 and 1, so 16.5 degrees. The front wheels
  // are capped at 14, while the cabin wheel uses the uncapped lock and turns 165.
  currentSteerAngle =
      Mathf::Lerp(lowSpeedSteerAngle, highSpeedSteerAngle, (speed / 3.6f) / lowestSpeedAtSteer);
  steerAngle = h * std::min(MaxWheelRotateAngle, currentSteerAngle);
  if (WheelFrontLeft) WheelFrontLeft->steerAngle = steerAngle;
  if (WheelFrontRight) WheelFrontRight->steerAngle = steerAngle;
  steerWheelAngle = 10 * h * currentSteerAngle;
  if (steerWheel) steerWheel->setLocalRotation(rot * Quaternion::Euler(0, steerWheelAngle, 0));
  if (auto* shown = gameObject().GetComponent<SteeringWheelRotation>())
    shown->steerWheelAngle = steerWheelAngle;
}

void car::control() {
  const float v = input().GetAxis("Vertical");
  torque = maxTorque * v;
  if (v < 0 && speed > 20) torque = 0;  // reverse only at walking pace
  // With the defaults, full throttle is cancelled where 0.2 * speed² = 1000, at about 71 km/h.
  torque -= Fdrag;
  if (WheelRearRight) WheelRearRight->motorTorque = torque;
  if (WheelRearLeft) WheelRearLeft->motorTorque = torque;
  if (fourWheelDrive) {
    if (WheelFrontLeft) WheelFrontLeft->motorTorque = torque;
    if (WheelFrontRight) WheelFrontRight->motorTorque = torque;
  }
}

void car::FixedUpdate() {
  if (controlled) {
    if (auto* rb = gameObject().GetComponent<Rigidbody>())
      speed = rb->velocity().magnitude() * 3.6f;
    HandBrake();
  }
  Fdrag = Cdrag * speed * speed;
  // Runs without control too, so the wheel models keep following their colliders.
  WheelOffset(wheelFL.get(), WheelFrontLeft.get());
  WheelOffset(wheelFR.get(), WheelFrontRight.get());
  WheelOffset(wheelRL.get(), WheelRearLeft.get());
  WheelOffset(wheelRR.get(), WheelRearRight.get());
  for (auto& light : backLights)
    if (auto m = LightMaterial(light.get())) m->SetColor("_TintColor", color);
}

void car::HandBrake() {
  // The cast makes any speed below 1 km/h count as standing still.
  const bool brake = input().GetButton("Jump") ||
                     (input().GetAxis("Vertical") == 0 && static_cast<int>(speed) == 0);
  WheelCollider* rear[] = {WheelRearLeft.get(), WheelRearRight.get()};
  WheelCollider* front[] = {WheelFrontLeft.get(), WheelFrontRight.get()};
  if (brake) {
    braked = true;
    for (auto* w : rear)
      if (w) w->brakeTorque = maxBrakeTorque, w->motorTorque = 0;
    if (fourWheelDrive)
      for (auto* w : front)
        if (w) w->brakeTorque = maxBrakeTorque, w->motorTorque = 0;
    color.a = 1;
  } else {
    braked = false;
    for (auto* w : rear)
      if (w) w->brakeTorque = 0;
    // The front brakes are released even without four-wheel drive, so switching it off while
    // braking leaves none of them held.
    for (auto* w : front)
      if (w) w->brakeTorque = 0;
    color.a = 0.5f;
  }
}

void car::WheelOffset(GameObject* model, WheelCollider* collider) {
  if (!model || !collider) return;
  Vector3 pos;
  Quaternion q;
  collider->GetWorldPose(pos, q);
  model->transform().SetPositionAndRotation(pos, q);
}

void car::CameraSwitch() {
  GameObject* main = FindWithTag(tag::kMainCamera);
  if (!main) {
    log::Info("please add a camera to the scene with tag 'MainCamera' ");
    return;
  }
  if (cams.empty()) return;
  if (input().GetKeyDown("C")) {
    // The old rig goes off before the index moves. Three rigs cycle 0, 1, 2, 0; a single one goes
    // off and straight on again.
    if (cams[i]) cams[i]->SetActive(false);
    i = i + 1;
    if (i >= static_cast<int>(cams.size())) i = 0;
    if (cams[i]) cams[i]->SetActive(true);
    if (hands) hands->SetActive(i == 1);
  }
  // Copied every frame, as the main camera must keep up with the moving in-car rig.
  if (i == 1 && cams[1])
    main->transform().SetPositionAndRotation(cams[1]->transform().position(),
                                             cams[1]->transform().rotation());
}

}  // namespace kb::game
