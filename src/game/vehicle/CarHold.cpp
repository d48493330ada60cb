#include "game/vehicle/CarHold.h"

#include "game/core/tags.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"

namespace kb::game {

namespace {

bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

}  // namespace

bool CarHold::ShouldHold() const {
  if (drivingCamera && !drivingCamera->activeInHierarchy()) return true;
  if (drivingControls && !drivingControls->activeInHierarchy()) return true;
  for (const Ref<GameObject>& p : panels)
    if (Shown(p)) return true;
  return false;
}

// The car reads its input in its physics step, so the hold is decided just before it: a
// panel opened by a button or a delayed call holds the car from the next step on.
void CarHold::FixedUpdate() {
  GameObject* player = FindWithTag(tag::kPlayer);
  if (!player) return;
  if (CarController* car = player->GetComponent<CarController>()) car->holdOnBrakes = ShouldHold();
}

}  // namespace kb::game
