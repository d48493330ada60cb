#pragma once
// Spins its object about its own axes at a steady rate (a decorative wheel).

#include "platform/scene/scene.h"

namespace kb::game {

class TyreSpin : public Behaviour {
  KB_BEHAVIOUR(TyreSpin)

 public:
  /// Multiplier of the spin rate.
  float speed = 50;
  /// Degrees per second per unit of speed about the object's own x, y, z.
  float x = 0, y = 0, z = 0;

  void LateUpdate() override { transform().Rotate(Vector3{x, y, z} * speed * time().deltaTime()); }
};

}  // namespace kb::game
