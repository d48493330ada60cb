#pragma once
// Deactivates its own object when told to (by a button or an animation's event).

#include "platform/scene/scene.h"

namespace kb::game {

class Deactive : public Behaviour {
  KB_BEHAVIOUR(Deactive)
  KB_INVOCABLE(Deactive, Deactivate)

 public:
  void Deactivate();
};

}  // namespace kb::game
