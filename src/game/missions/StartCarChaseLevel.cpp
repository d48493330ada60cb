/*
 * Offers the car chase and starts it in three steps: AnimationStart places the car behind a
 * blackout, StartAnim runs the slow-motion intro, and LevelStart gives control back and starts the
 * countdown. The steps follow each other as delayed calls, entered from the accept button or, with
 * startByItself, from Start.
 */
#include "game/missions/StartCarChaseLevel.h"

#include "game/core/tags.h"
#include "game/gameplay/Timer.h"

namespace kb::game {

void StartCarChaseLevel::Start() {
  if (startByItself) Invoke("AnimationStart", 0.5f);
}

void StartCarChaseLevel::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kPlayerCollider)) return;
  // The one accept button serves every starter: it holds only the offer now shown.
  acceptButton->onClick.RemoveAllListeners();
  // The listener holds a Ref and tests it, so a click after the starter is gone does nothing.
  Ref<StartCarChaseLevel> self(*this);
  acceptButton->onClick.AddListener([self] {
    if (self) self->AnimationStart();
  });
  title->text = "Car Chase";
  description->text = "Chase the fast moving car before it causes any Damage.";
  UI->SetActive(true);
}

void StartCarChaseLevel::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kPlayerCollider)) return;
  acceptButton->onClick.RemoveAllListeners();
  UI->SetActive(false);
}

void StartCarChaseLevel::AnimationStart() {
  // The button is tested here because this step can also run without an offer.
  if (acceptButton) acceptButton->onClick.RemoveAllListeners();  // the offer is taken
  blackout->SetActive(true);
  for (auto& job : otherJobs)
    if (job) job->SetActive(false);
  mobileControls->SetActive(false);
  if (Ref<GameObject> player = RequireWithTag(tag::kPlayer)) {
    if (Ref<Rigidbody> body = player->Require<Rigidbody>()) body->setVelocity(Vector3::zero());
    player->transform().setPosition(playerPosition->position());
    player->transform().setRotation(playerPosition->rotation());
  }
  UI->SetActive(false);
  Invoke("StartAnim", 1.0f);
}

void StartCarChaseLevel::StartAnim() {
  // Must be undone in LevelStart, or the chase itself would run in slow motion.
  engine().time().setTimeScale(kIntroTimeScale);
  MainCamera->SetActive(false);
  ChaseAnim->SetActive(true);
  // Delayed calls count game time, so 3 s at a scale of 0.2 last 15 s on the player's clock.
  Invoke("LevelStart", 3.0f);
  RemoveBlackOut();
}

void StartCarChaseLevel::LevelStart() {
  engine().time().setTimeScale(1.0f);
  blackout->SetActive(true);
  ChaseAnim->SetActive(false);
  MainCamera->SetActive(true);
  // The child shown here is hidden again by CollisionScript::JobDone when the car is caught.
  if (Ref<GameObject> player = RequireWithTag(tag::kPlayer))
    player->transform().GetChild(2).gameObject().SetActive(true);
  intelligentCar->SetActive(true);
  mobileControls->SetActive(true);
  Invoke("RemoveBlackOut", 1.0f);
  time->SetActive(true);
  // 12000 units for 200 s makes 60 units a second. The countdown starts while the blackout is
  // still up for its last second.
  timer->StartTimer(kChaseTime);
}

void StartCarChaseLevel::RemoveBlackOut() {
  blackout->SetActive(false);
}

}  // namespace kb::game
