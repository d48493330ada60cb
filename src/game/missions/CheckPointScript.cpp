/*
 * Runs one gate of a chain linked through nextChk: a gate the car's body enters turns itself off
 * and the next one on. The gate without a next one closes the run through two delayed calls,
 * JobDone for the payout and RemoveUI for the final panel, which still run although the gate is
 * inactive by then.
 */
#include "game/missions/CheckPointScript.h"

#include "game/core/CoinBalance.h"
#include "game/core/GameConstants.h"
#include "game/core/tags.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/Timer.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void CheckPointScript::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kVehicleBody)) return;
  gameObject().SetActive(false);
  // An empty nextChk marks the last gate. Its payout waits 0.8 s, so the count below is raised
  // first.
  if (nextChk)
    nextChk->SetActive(true);
  else
    Invoke("JobDone", 0.8f);
  GameplayController& controller = *GameplayController::Instance;
  controller.checkpointsPassed += 1;
  if (prefs().GetInt(GameConstants::isFreeMode, 0) == 1)
    controller.UpdateFreeModeCheckPointsText();
  else
    controller.UpdateCheckPointsText();
}

void CheckPointScript::JobDone() {
  CoinBalance::Add(prefs(), kChainReward);
  blackOut->SetActive(false);
  for (auto& job : otherJobs)
    if (job) job->SetActive(true);
  coinsRewardUI->SetActive(true);
  GameplayController::Instance->UpdateUI();
  if (GameObject* arrow = Find("CarArrow")) arrow->SetActive(false);
  time->SetActive(false);
  timer->StopTimer();
  Invoke("RemoveUI", 2.5f);
}

void CheckPointScript::RemoveUI() {
  coinsRewardUI->SetActive(false);
  // Free mode ends on the pause panel, since there is no level to complete.
  if (prefs().GetInt(GameConstants::isFreeMode, 0) == 1)
    GameplayButtonsHandler::Instance->PauseButtonPressed();
  else
    GameplayButtonsHandler::Instance->GameCompleted();
}

}  // namespace kb::game
