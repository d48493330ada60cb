/*
 * Plays the pick-up as a chain of delayed calls: InitAnimation, InitDestination, removeBlackout.
 * The first starts from the blackout that ParkingStop raised, and the second raises it again to
 * cover the return to the driving view.
 */
#include "game/missions/ParkingController.h"

#include "game/core/tags.h"

namespace kb::game {

void ParkingController::InitAnimation() {
  // Only the markers now on the map go; those of hidden jobs stay for later.
  for (GameObject* marker : FindGameObjectsWithTag(tag::kMapPoint)) Destroy(marker);
  parkingObject->SetActive(false);
  PlaceCar(*playerPickPos);
  gameplayUI->SetActive(false);
  MainCamera->SetActive(false);
  AnimationObject->SetActive(true);
  blackout->SetActive(false);
  Invoke("InitDestination", 6.0f);
}

void ParkingController::InitDestination() {
  blackout->SetActive(true);
  // The drop-off stop comes alive only now, so it cannot be used before the passenger has boarded.
  destPoint->SetActive(true);
  AnimationObject->SetActive(false);
  MainCamera->SetActive(true);
  gameplayUI->SetActive(true);
  Invoke("removeBlackout", 1.5f);
}

void ParkingController::removeBlackout() {
  blackout->SetActive(false);
  helpText->text = "Now Go to the destination position shown in the map.";
  if (GameObject* panel = helpText->gameObject().parentObject()) panel->SetActive(true);
}

}  // namespace kb::game
