/*
 * Each frame eases the wheel from its last angle towards one made of the car's steering input and
 * a random offset, then applies it on top of the rotation stored by Start.
 */
#include "game/vehicle/SteeringWheelRotation.h"

#include "game/core/tags.h"
#include "platform/packages/vehicle/car_controller.h"

namespace kb::game {

void SteeringWheelRotation::Start() {
  rot = steerWheel->localRotation();
}

void SteeringWheelRotation::Update() {
  if (controlled) SteerWheelControl();
}

void SteeringWheelRotation::SteerWheelControl() {
  speed = RB->velocity().magnitude() * 3.6f;
  // The offset holds until the timer runs out; at 50 km/h it lies within 20 degrees either way.
  if (angleChangeTimer < 0) {
    steerwheelOffset = random_.Range(-0.4f, 0.4f) * speed;
    angleChangeTimer += random_.Range(0.2f, 1.0f);
  }
  // Halfway, at 22.5 m/s, the range is 16.5, so full input asks for 165 degrees before the offset.
  currentSteerAngle = Mathf::Lerp(lowSpeedSteerAngle, highSpeedSteerAngle,
                                  Mathf::Clamp01((speed / 3.6f) / lowestSpeedAtSteer));
  GameObject* player = FindWithTag(tag::kPlayer);
  CarController* car = player ? player->GetComponent<CarController>() : nullptr;
  if (!car) return;  // no car to follow this frame: the wheel stays as it is
  currentSteerAngle = car->steerInput() * currentSteerAngle;
  // Reset below every frame, so this is one frame's share: 0.02 s at factor 1 closes 2% of the
  // gap.
  timer += time().deltaTime() * steerWheelRotateFactor;
  newAngle =
      Mathf::Lerp(oldAngle, steerwheelOffset + 10.0f * currentSteerAngle, Mathf::Clamp01(timer));
  steerWheelAngle = newAngle;
  steerWheel->setLocalRotation(rot * Quaternion::Euler(0, steerWheelAngle, 0));
  oldAngle = steerWheelAngle;
  timer = 0;
  angleChangeTimer -= time().deltaTime();
}

}  // namespace kb::game
