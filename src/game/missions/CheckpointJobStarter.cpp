#include "game/missions/CheckpointJobStarter.h"

#include "game/gameplay/GameplayController.h"
#include "game/missions/CarArrow.h"

namespace kb::game {

void CheckpointJobStarter::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("VehicleBody")) return;
  Ref<CheckpointJobStarter> self(*this);
  acceptButton->onClick.AddListener([self] {
    if (self) self->LevelStart();
  });
  title->text = "Timed CheckPoints";
  description->text = Description();
  UI->SetActive(true);
}

void CheckpointJobStarter::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("VehicleBody")) return;
  acceptButton->onClick.RemoveAllListeners();
  UI->SetActive(false);
}

void CheckpointJobStarter::LevelStart() {
  blackout->SetActive(true);
  for (auto& job : otherJobs)
    if (job) job->SetActive(false);
  GameObject& player = *FindWithTag("Player");
  player.GetComponent<Rigidbody>()->setVelocity(Vector3::zero());
  player.transform().setPosition(playerPosition->position());
  player.transform().setRotation(playerPosition->rotation());
  auto arrows = engine().FindObjectsOfType<CarArrow>(true);
  if (!arrows.empty()) arrows.front()->gameObject().SetActive(true);
  levelObject->SetActive(true);
  UI->SetActive(false);
  checkpointSlot->SetActive(true);
  GameplayController::Instance->UpdateFreeModeCheckPointsText();
  gameObject().SetActive(false);
  Invoke("RemoveBlackOut", 1.0f);
}

}  // namespace kb::game
