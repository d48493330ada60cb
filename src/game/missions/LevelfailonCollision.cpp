#include "game/missions/LevelfailonCollision.h"

#include "game/core/tags.h"
#include "game/gameplay/GameplayButtonsHandler.h"
#include "platform/runtime/time.h"

namespace kb::game {

void LevelfailonCollision::OnTriggerEnter(Collider& other) {
  // The car's colliders sit on children of its root (tagged "Player", with the body), so
  // a collider counts when its own object or the object of the body it moves with is the car.
  bool isCar = other.gameObject().CompareTag(tag::kPlayer);
  if (!isCar)
    if (Rigidbody* body = other.attachedRigidbody())
      isCar = body->gameObject().CompareTag(tag::kPlayer);
  if (!isCar) return;
  const int64_t frame = time().frameCount();
  if (frame == failedFrame_) return;
  failedFrame_ = frame;
  GameplayButtonsHandler::Instance->GameFailed();
}

}  // namespace kb::game
