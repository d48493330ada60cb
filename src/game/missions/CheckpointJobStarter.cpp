#include "game/missions/CheckpointJobStarter.h"

#include "game/core/tags.h"
#include "game/gameplay/GameplayController.h"
#include "game/missions/CarArrow.h"
#include "game/missions/CheckPointScript.h"

namespace kb::game {

void CheckpointJobStarter::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kVehicleBody)) return;
  // The one accept button serves every starter: it holds only the offer now shown.
  acceptButton->onClick.RemoveAllListeners();
  Ref<CheckpointJobStarter> self(*this);
  acceptButton->onClick.AddListener([self] {
    if (self) self->LevelStart();
  });
  title->text = "Timed CheckPoints";
  description->text = Description();
  UI->SetActive(true);
}

void CheckpointJobStarter::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kVehicleBody)) return;
  acceptButton->onClick.RemoveAllListeners();
  UI->SetActive(false);
}

void CheckpointJobStarter::LevelStart() {
  acceptButton->onClick.RemoveAllListeners();  // the offer is taken
  blackout->SetActive(true);
  for (auto& job : otherJobs)
    if (job) job->SetActive(false);
  if (Ref<GameObject> player = RequireWithTag(tag::kPlayer)) {
    if (Ref<Rigidbody> body = player->Require<Rigidbody>()) body->setVelocity(Vector3::zero());
    player->transform().setPosition(playerPosition->position());
    player->transform().setRotation(playerPosition->rotation());
  }
  auto arrows = engine().FindObjectsOfType<CarArrow>(true);
  if (!arrows.empty()) arrows.front()->gameObject().SetActive(true);
  ResetChain();
  levelObject->SetActive(true);
  UI->SetActive(false);
  checkpointSlot->SetActive(true);
  // Each run counts its own gates from 0.
  GameplayController::Instance->checkpointsPassed = 0;
  GameplayController::Instance->UpdateFreeModeCheckPointsText();
  gameObject().SetActive(false);
  Invoke("RemoveBlackOut", 1.0f);
}

void CheckpointJobStarter::ResetChain() {
  // A run offered again after it ended starts from its first gate: the one no other gate
  // leads to is shown, every other one hidden.
  auto gates = levelObject->GetComponentsInChildren<CheckPointScript>(true);
  for (CheckPointScript* gate : gates) {
    bool first = true;
    for (CheckPointScript* other : gates)
      if (other->nextChk.get() == &gate->gameObject()) first = false;
    gate->gameObject().SetActive(first);
  }
}

}  // namespace kb::game
