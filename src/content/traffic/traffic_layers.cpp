/*
 * Gives mission triggers a layer of their own and switches off collisions between it and the
 * traffic layer.
 */
#include "content/traffic/traffic_layers.h"

#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace kb::content {

int TrafficLayer() {
  Physics::SetLayerName(kTrafficLayer, "Traffic");
  Physics::SetLayerName(kMissionsLayer, "Missions");
  Physics::IgnoreLayerCollision(kTrafficLayer, kMissionsLayer);
  return kTrafficLayer;
}

void PutTriggersOnMissionsLayer(Transform& root) {
  // Sets up the layer pair first, so callers need no separate call before moving triggers.
  TrafficLayer();
  for (Collider* c : root.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->isTrigger()) c->gameObject().setLayer(kMissionsLayer);
}

}  // namespace kb::content
