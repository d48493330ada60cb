/*
 * Keeps wanted and current values for rotation and distance and moves the current ones part of the
 * way each frame. Init, run on enabling and again at start, seeds them from the camera's pose.
 * LateUpdate then handles one of three cases, modifier zoom, left drag or idling, before it
 * applies the wheel and places the camera.
 */
#include "game/garage/CameraRotate.h"

#include <cmath>

#include "platform/input/input_state.h"

namespace kb::game {

float CameraRotate::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void CameraRotate::OnEnable() {
  Init();
}

void CameraRotate::Start() {
  Init();
}

void CameraRotate::Init() {
  Transform& cam = transform();
  // The centre is made once; a later Init keeps it, so enabling the camera again still orbits the
  // same point.
  if (!targetObject) {
    GameObject& target = gameObject().engine().CreateObject("Cam Target");
    target.transform().setPosition(cam.position() + cam.forward() * averageDistance);
    targetObject = Ref<Transform>(target.transform());
  }
  currentDistance = desiredDistance = averageDistance;
  rotation = currentRotation = desiredRotation = cam.rotation();
  // A level camera looking along world forward shares the world's right and up axes, so both
  // angles start at 0.
  xDeg = Vector3::Angle(Vector3::right(), cam.right());
  yDeg = Vector3::Angle(Vector3::up(), cam.up());
  position =
      targetObject->position() - (rotation * Vector3::forward() * currentDistance + targetOffset);
}

void CameraRotate::LateUpdate() {
  const InputState& in = input();
  Transform& cam = transform();
  if (in.GetMouseButton(2) && in.GetKey("LeftAlt") && in.GetKey("LeftControl")) {
    // The wheel's formula at an eighth of its rate: at distance 5 and zoomSpeed 40, one unit of
    // "Mouse Y" changes the distance by 0.5.
    desiredDistance -=
        in.GetAxis("Mouse Y") * 0.02f * zoomSpeed * 0.125f * std::fabs(desiredDistance);
  } else if (in.GetMouseButton(0)) {
    xDeg += in.GetAxis("Mouse X") * xSpeed * 0.02f;
    yDeg -= in.GetAxis("Mouse Y") * ySpeed * 0.02f;
    yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
    desiredRotation = Quaternion::Euler(yDeg, xDeg, 0);
    currentRotation = cam.rotation();
    // With zoomDampening 5 this covers a tenth of the remaining turn per frame; the idle branch
    // doubles it to a fifth.
    rotation = Quaternion::Lerp(currentRotation, desiredRotation, zoomDampening * 0.02f);
    cam.setRotation(rotation);
    // Clearing the ramp as well as the wait makes the next automatic turn begin slowly again.
    idleTimer = 0;
    idleSmooth = 0;
  } else {
    idleTimer += 0.02f;
    if (idleTimer > rotateOnOff && rotateOnOff > 0) {
      // The ramp feeds on itself: the first step adds only 0.02 x 0.005 = 0.0001, and later steps
      // grow with idleSmooth. At the full value of 1 and xSpeed 200 the yaw gains 0.2 degrees per
      // frame.
      idleSmooth = Mathf::Clamp01(idleSmooth + (idleSmooth + 0.02f) * 0.005f);
      xDeg += idleSmooth * xSpeed * 0.001f;
    }
    yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
    desiredRotation = Quaternion::Euler(yDeg, xDeg, 0);
    currentRotation = cam.rotation();
    rotation = Quaternion::Lerp(currentRotation, desiredRotation, zoomDampening * 0.02f * 2);
    cam.setRotation(rotation);
  }
  desiredDistance -=
      in.GetAxis("Mouse ScrollWheel") * 0.02f * zoomSpeed * std::fabs(desiredDistance);
  desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  currentDistance = Mathf::Lerp(currentDistance, desiredDistance, zoomDampening * 0.02f);
  position =
      targetObject->position() - (rotation * Vector3::forward() * currentDistance + targetOffset);
  cam.setPosition(position);
}

}  // namespace kb::game
