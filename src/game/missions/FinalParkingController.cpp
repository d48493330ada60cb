/*
 * Plays the drop-off as a chain of delayed calls: initAnimation, JobDone, removeBlackout,
 * RemoveUI. With the waits of 7, 1 and 2.5 s, the job starters return 10.5 s after the cutscene
 * begins. The blackout covers each switch between the driving view and the cutscene.
 */
#include "game/missions/FinalParkingController.h"

#include "game/core/CoinBalance.h"
#include "game/core/tags.h"
#include "game/gameplay/GameplayController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

namespace {
/// What the pick-and-drop job pays.
constexpr int kParkingJobReward = 30000;
}  // namespace

void FinalParkingController::initAnimation() {
  for (GameObject* marker : FindGameObjectsWithTag(tag::kMapPoint)) Destroy(marker);
  gameplayUI->SetActive(false);
  gameObject().SetActive(false);
  // The passenger is here: the way to the destination is no longer news.
  if (helpText) {
    if (GameObject* panel = helpText->gameObject().parentObject()) panel->SetActive(false);
  }
  PlaceCar(*playerDropPos);
  MainCamera->SetActive(false);
  AnimationObject->SetActive(true);
  // ParkingStop raised the blackout when the ring filled; it lifts only now that the car and the
  // cameras are in place.
  blackout->SetActive(false);
  Invoke("JobDone", 7.0f);
}

void FinalParkingController::JobDone() {
  blackout->SetActive(true);
  // Paid behind the blackout; the coin display is refreshed in removeBlackout, once the screen can
  // be seen again.
  CoinBalance::Add(prefs(), kParkingJobReward);
  AnimationObject->SetActive(false);
  gameplayUI->SetActive(true);
  MainCamera->SetActive(true);
  Invoke("removeBlackout", 1.0f);
}

void FinalParkingController::removeBlackout() {
  blackout->SetActive(false);
  coinsRewardUI->SetActive(true);
  if (GameplayController::Instance) GameplayController::Instance->UpdateUI();
  Invoke("RemoveUI", 2.5f);
}

void FinalParkingController::RemoveUI() {
  coinsRewardUI->SetActive(false);
  for (auto& job : otherJobs)
    if (job) job->SetActive(true);
}

}  // namespace kb::game
