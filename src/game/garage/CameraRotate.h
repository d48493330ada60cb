#pragma once
// The showroom camera: orbits a target while the player drags with the left button, zooms
// with the wheel (or a middle-button drag with Left Alt and Left Control held), smooths
// both, and turns slowly by itself once the player leaves it alone.
//
// Rates are per frame (a fixed 0.02 per frame: per second at 50 frames per second).

#include "platform/scene/scene.h"

namespace kb::game {

class CameraRotate : public Behaviour {
  KB_BEHAVIOUR(CameraRotate)
  KB_INVOCABLE(CameraRotate, Init)

 public:
  /// The orbit centre; "Cam Target" is made in front of the camera when missing.
  Ref<Transform> targetObject;
  /// Subtracted from the camera position (world axes), metres.
  Vector3 targetOffset;
  /// Starting distance, metres.
  float averageDistance = 5;
  float maxDistance = 20;
  float minDistance = 0.6f;
  /// One unit of "Mouse X" turns the yaw by xSpeed x 0.02 degrees.
  float xSpeed = 200;
  float ySpeed = 200;
  /// Pitch limits, degrees.
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomSpeed = 40;
  /// Smoothing rate of rotation and distance.
  float zoomDampening = 5;
  /// Idle time before the automatic turn, in steps of 0.02; 0 or less: no automatic turn.
  float rotateOnOff = 1;

  float xDeg = 0;
  float yDeg = 0;
  float currentDistance = 0;
  float desiredDistance = 0;
  Quaternion currentRotation;
  Quaternion desiredRotation;
  Quaternion rotation;
  Vector3 position;
  /// Time without dragging, in steps of 0.02 per frame.
  float idleTimer = 0;
  /// Ramp 0..1 of the automatic turn's speed.
  float idleSmooth = 0;

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

  /// Takes the angles from the camera as it stands and resets the distance.
  void Init();

  /// Wraps an angle once into -360..360, then clamps it to min..max.
  static float ClampAngle(float angle, float min, float max);
};

}  // namespace kb::game
