#include "game/missions/StartPickDropLevel.h"

#include "game/core/tags.h"

namespace kb::game {

void StartPickDropLevel::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kPlayerCollider)) return;
  // The one accept button serves every starter: it holds only the offer now shown.
  acceptButton->onClick.RemoveAllListeners();
  Ref<StartPickDropLevel> self(*this);
  acceptButton->onClick.AddListener([self] {
    if (self) self->LevelStart();
  });
  title->text = "Pick N Drop";
  description->text =
      "Pick Up The passenger from point shown in map and drop to the destination position.";
  pickDropUI->SetActive(true);
}

void StartPickDropLevel::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kPlayerCollider)) return;
  acceptButton->onClick.RemoveAllListeners();
  pickDropUI->SetActive(false);
}

void StartPickDropLevel::LevelStart() {
  // The offer is taken; the trigger stops with the object below and reports no exit, so
  // the listener goes now.
  acceptButton->onClick.RemoveAllListeners();
  blackout->SetActive(true);
  for (auto& job : otherJobs)
    if (job) job->SetActive(false);
  // Taken again after it ended, the job's content is still out: put away and brought out
  // again, it starts afresh.
  levelObject->SetActive(false);
  levelObject->SetActive(true);
  pickDropUI->SetActive(false);
  gameObject().SetActive(false);
  Invoke("RemoveBlackOut", 1.0f);
}

void StartPickDropLevel::RemoveBlackOut() {
  blackout->SetActive(false);
  helpText->text = "Go to The Pickup Point Shown in the Map";
  if (GameObject* panel = helpText->gameObject().parentObject()) panel->SetActive(true);
}

}  // namespace kb::game
