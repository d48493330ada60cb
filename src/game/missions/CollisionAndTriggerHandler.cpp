/*
 * Relays a trigger entry or a collision with an object tagged comparingTag to a callback wired in
 * the scene. Each path has its own arm flag, off by default.
 */
#include "game/missions/CollisionAndTriggerHandler.h"

#include "platform/runtime/log.h"

namespace kb::game {

void CollisionAndTriggerHandler::OnTriggerEnter(Collider& other) {
  if (!isTriggerToBeCalled || !other.gameObject().CompareTag(comparingTag)) return;
  log::Info("Trigger Called");
  isTriggerToBeCalled = false;  // disarmed first, so the event fires once
  triggerCallBack.Invoke();
  if (isDestroyAfterTrigger) Destroy(this);
}

void CollisionAndTriggerHandler::OnCollisionEnter(const Collision& collision) {
  // The null test must come before the tag is read.
  if (!isCollisionToBeCalled || !collision.gameObject ||
      !collision.gameObject->CompareTag(comparingTag))
    return;
  log::Info("Collision called");
  isCollisionToBeCalled = false;
  collisionCallBack.Invoke();
  if (isDestroyAfterCollision) Destroy(this);
}

}  // namespace kb::game
