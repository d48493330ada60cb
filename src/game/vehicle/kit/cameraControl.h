#pragma once
// An orbit view of the kit car for its camera slots: the pointer's movement turns the main
// camera around the car (no button needed), the wheel zooms, and the view swings smoothly
// from straight ahead to this object's own angles when it starts. It follows the car only
// while the car is driven.

#include "platform/scene/scene.h"

namespace kb::game {

class car;

class cameraControl : public Behaviour {
  KB_BEHAVIOUR(cameraControl)

 public:
  Ref<car> car1;
  /// The orbit centre.
  Ref<Transform> target;
  /// Degrees of yaw per unit of "Mouse X".
  float xSpeed = 0;
  /// Degrees of pitch per unit of "Mouse Y".
  float ySpeed = 0;
  /// Metres per unit of "Mouse ScrollWheel"; the distance has no limits.
  float zoomSpeed = 0.1f;
  float minValueY = -20;
  float maxValueY = 80;
  Quaternion rotation;
  Vector3 position;
  /// Metres from the orbit centre.
  float distance = 5;
  /// Yaw and pitch aimed at, degrees.
  float x = 0, y = 0;
  /// Smoothed yaw and pitch, degrees.
  float tempX = 0, tempY = 0;
  /// Seconds the smoothed angles take to catch up.
  float smoothTime = 0.1f;
  float xSmooth = 0, ySmooth = 0;

  void Start() override;
  void Update() override;
  float ClampAngle(float angle, float min, float max) const;
};

}  // namespace kb::game
