#pragma once
// The kit's chase camera: while the kit car is driven, the main camera sits behind the car
// along its smoothed direction of travel, at the look point's height, looking at a point
// above the car. Faster means a wider view and a shorter distance; an obstacle between
// the car and the camera pulls the camera in front of it.

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class car;

class carCamera : public Behaviour {
  KB_BEHAVIOUR(carCamera)

 public:
  Ref<car> car1;
  /// A point of the car; the car's rigid body sits on the root of its hierarchy.
  Ref<Transform> target;
  /// Height of the look point above `target`, metres.
  float height = 1;
  float positionDamping = 3;
  /// Smoothing rate of the direction of travel, per second (0 while standing still).
  float velocityDamping = 3;
  float distance = 4;
  /// Layers that do not block the view.
  int ignoreLayers = LayerMask::kEverything;
  RaycastHit hit;
  Vector3 prevVelocity;
  int raycastLayers = LayerMask::kEverything;
  Vector3 currentVelocity;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace kb::game
