/*
 * Turns the camera towards the car's current position on every update.
 */
#include "game/missions/CarChaseAnimCamera.h"

namespace kb::game {

void CarChaseAnimCamera::Update() {
  transform().LookAt(car->position());
}

}  // namespace kb::game
