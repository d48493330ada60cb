/*
 * Shows the selected car's speed each frame, falling back to "0" while no controller, car or drive
 * component is found.
 */
#include "content/gameplay/speedometer.h"

#include <cmath>
#include <string>

#include "game/gameplay/GameplayController.h"
#include "platform/packages/vehicle/vehicle.h"
#include "platform/physics/physics.h"

namespace kb::content {

std::string Speedometer::Reading(float kmh) {
  // The negated test also sends NaN to "0"; 0.4 passes it but still rounds to "0".
  if (!(kmh > 0)) return "0";
  return std::to_string(static_cast<long>(std::lround(kmh)));
}

void Speedometer::Update() {
  if (!reading) return;
  const game::GameplayController* controller = game::GameplayController::Instance.get();
  const GameObject* car = controller ? controller->selectedCar.get() : nullptr;
  const CarController* drive = car ? car->GetComponent<CarController>() : nullptr;
  reading->text = Reading(drive ? drive->speedKmh() : 0.0f);
}

}  // namespace kb::content
