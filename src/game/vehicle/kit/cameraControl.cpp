/*
 * Orbits the main camera around a target from pointer and wheel input. Start takes the aimed
 * angles from this object; Update adds input to the aim, lets the smoothed angles chase it, and
 * places the camera from those.
 */
#include "game/vehicle/kit/cameraControl.h"

#include "game/vehicle/kit/car.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"

namespace kb::game {

float cameraControl::ClampAngle(float angle, float min, float max) const {
  // Folds back one turn at most before limiting: 370 becomes 10.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void cameraControl::Start() {
  const Vector3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
}

void cameraControl::Update() {
  if (!car1 || !car1->controlled || !target) return;
  const InputState& in = input();
  const float dt = time().deltaTime();
  x += in.GetAxis("Mouse X") * xSpeed;
  y -= in.GetAxis("Mouse Y") * ySpeed;
  distance -= in.GetAxis("Mouse ScrollWheel") * zoomSpeed;
  // xSmooth and ySmooth hold the smoothing speed between frames, so they must persist.
  tempX = Mathf::SmoothDamp(tempX, x, xSmooth, smoothTime, dt);
  tempY = Mathf::SmoothDamp(tempY, y, ySmooth, smoothTime, dt);
  // The smoothed pitch has already taken this frame's unclamped aim.
  y = ClampAngle(y, minValueY, maxValueY);
  rotation = Quaternion::Euler(tempY, tempX, 0);
  // The offset is turned with the view, which keeps the target centred at any angle.
  position = rotation * Vector3{0, 0, -distance} + target->position();
  if (Camera* cam = Camera::main(engine()))
    cam->gameObject().transform().SetPositionAndRotation(position, rotation);
}

}  // namespace kb::game
