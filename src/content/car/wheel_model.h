#pragma once
// Keeps a wheel's visible model where its wheel collider says the wheel is (suspension
// travel, steering and spin), or, on a car without wheel colliders (one moved along a
// route), spins it by how far the car has rolled.

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {
class WheelCollider;
}

namespace kb::content {

class WheelModel : public Behaviour {
  KB_BEHAVIOUR(WheelModel)

 public:
  /// The wheel this model shows; unset, the model spins by the distance its car rolls.
  Ref<WheelCollider> wheel;
  /// Rolling radius for spinning by distance, metres.
  float radius = 0.33f;

  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 lastPosition_;
  float spinDeg_ = 0;
  Quaternion rest_;
};

}  // namespace kb::content
