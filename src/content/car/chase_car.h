#pragma once
// The car the player chases, as a template (root "ChaseCar"): the player's car's shape
// in its own colour, with a body collider ("Body") and no Rigidbody, since a route moves
// it (the chase adds a body when it is caught). Its wheels spin by the distance it rolls.

#include <memory>

#include "content/car/car_art.h"
#include "platform/scene/template.h"

namespace kb::content {

Template ChaseCarTemplate(std::shared_ptr<CarArt> art = nullptr);

}  // namespace kb::content
