#pragma once
// A camera turned round the player's car by dragging, with inertia: it keeps turning after
// the button is let go and slows down smoothly. Whatever stands between the car and the
// camera (on Layermask) pulls the camera in.

#include "platform/physics/layer_mask.h"
#include "platform/scene/scene.h"

namespace kb::game {

class DragMouseOrbitDefault : public Behaviour {
  KB_BEHAVIOUR(DragMouseOrbitDefault)

 public:
  /// The orbit centre; the object tagged "Player" when missing.
  Ref<Transform> target;
  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float distanceMin = 0.5f;
  float distanceMax = 15;
  /// Decay rate of the turn's speed, per second.
  float smoothTime = 2;
  /// The layers that block the view.
  int Layermask = LayerMask::kEverything;

  float rotationYAxis = 0;
  float rotationXAxis = 0;
  /// Turn speeds, degrees per frame.
  float velocityX = 0;
  float velocityY = 0;
  bool dragging = false;

  void Start() override;
  void LateUpdate() override;

  static float ClampAngle(float angle, float min, float max);
};

}  // namespace kb::game
