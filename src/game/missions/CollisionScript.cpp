/*
 * Ends the chase on the fleeing car. A hit by the player's car body takes the car off its
 * waypoints, and two delayed calls follow: JobDone shows the reward and stops the clock, RemoveUI
 * clears up and opens the closing panel.
 */
#include "game/missions/CollisionScript.h"

#include "game/core/GameConstants.h"
#include "game/core/tags.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "game/gameplay/Timer.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void CollisionScript::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider || !collision.collider->gameObject().CompareTag(tag::kVehicleBody))
    return;
  if (auto* mover = gameObject().GetComponent<WaypointMover>()) mover->Stop();
  // An existing body is reused; a car without one gets it here, so the mass always has a body to
  // go to.
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body) body = &gameObject().AddComponent<Rigidbody>();
  body->setMass(kCaughtMass);
  Invoke("JobDone", 1.0f);
}

void CollisionScript::JobDone() {
  rewardUI->SetActive(true);
  // The same child that StartCarChaseLevel::LevelStart turns on for the chase.
  if (Ref<GameObject> player = RequireWithTag(tag::kPlayer))
    player->transform().GetChild(2).gameObject().SetActive(false);
  timer->StopTimer();
  time->SetActive(false);
  Invoke("RemoveUI", 2.0f);
}

void CollisionScript::RemoveUI() {
  rewardUI->SetActive(false);
  for (auto& job : otherJobs)
    if (job) job->SetActive(true);
  if (Transform* parent = transform().parent()) Destroy(&parent->gameObject());
  if (prefs().GetInt(GameConstants::isFreeMode, 0) == 1)
    GameplayButtonsHandler::Instance->PauseButtonPressed();
  else
    GameplayButtonsHandler::Instance->GameCompleted();
}

}  // namespace kb::game
