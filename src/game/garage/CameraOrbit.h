#pragma once
// A camera orbiting a target at a height above it: the left button turns it (not over the
// UI), the wheel zooms, and while the player drives it swings round behind the target.

#include "platform/scene/scene.h"

namespace kb::game {

class CameraOrbit : public Behaviour {
  KB_BEHAVIOUR(CameraOrbit)

 public:
  Ref<Transform> target;
  /// The camera aims this far above the target, metres.
  float targetHeight = 1.7f;
  float distance = 10;
  float maxDistance = 20;
  float minDistance = 0.6f;
  float xSpeed = 200;
  float ySpeed = 200;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomRate = 40;
  /// Share of the remaining yaw the camera swings behind the target per second.
  float rotationDampening = 3;
  float zoomDampening = 5;

  float xDeg = 0;
  float yDeg = 0;
  float currentDistance = 0;
  float desiredDistance = 0;
  float correctedDistance = 0;

  void Start() override;
  void LateUpdate() override;

  static float ClampAngle(float angle, float min, float max);
};

}  // namespace kb::game
