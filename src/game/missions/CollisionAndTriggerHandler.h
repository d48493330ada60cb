#pragma once
// A general relay: fires a scene-wired event once when an object with comparingTag enters
// its trigger, and another once when such an object collides with it; either can remove
// the relay afterwards (the object stays).

#include <string>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_event.h"

namespace kb::game {

class CollisionAndTriggerHandler : public Behaviour {
  KB_BEHAVIOUR(CollisionAndTriggerHandler)

 public:
  /// Tag of the objects that fire the relay.
  std::string comparingTag = "PlayerCar";
  bool isCollisionToBeCalled = false;
  bool isDestroyAfterCollision = false;
  /// Fired on the first matching collision while armed.
  UiEvent<> collisionCallBack;
  bool isTriggerToBeCalled = false;
  bool isDestroyAfterTrigger = false;
  /// Fired on the first matching trigger entry while armed.
  UiEvent<> triggerCallBack;

  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace kb::game
