/*
 * Turns input into a yaw, a pitch and a distance, then places the camera back from the target
 * along that rotation. Start takes the angles from the scene pose, so the view does not jump on
 * the first frame. A drag acts on the angles at once, while the distance eases towards its wanted
 * value.
 */
#include "game/garage/CameraOrbit.h"

#include <cmath>

#include "platform/input/input_state.h"
#include "platform/runtime/time.h"
#include "platform/ui/event_system.h"

namespace kb::game {

float CameraOrbit::ClampAngle(float angle, float min, float max) {
  // Wraps once only: 370 becomes 10 and -400 becomes -40 before the clamp.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void CameraOrbit::Start() {
  const Vector3 e = transform().eulerAngles();
  xDeg = e.y;
  yDeg = e.x;
  currentDistance = desiredDistance = correctedDistance = distance;
}

void CameraOrbit::LateUpdate() {
  if (!target) return;
  const InputState& in = input();
  const float dt = time().deltaTime();
  if (in.GetMouseButton(0)) {
    EventSystem* events = gameObject().engine().FindObjectOfType<EventSystem>();
    // A press over the UI skips the whole frame, following and zoom included.
    if (events && events->IsPointerOverGameObject()) return;
    xDeg += in.GetAxis("Mouse X") * xSpeed * 0.02f;
    yDeg -= in.GetAxis("Mouse Y") * ySpeed * 0.02f;
  } else if (in.GetAxis("Vertical") != 0 || in.GetAxis("Horizontal") != 0) {
    // LerpAngle takes the short way round, so 350 to 10 is a turn of 20 degrees, not 340.
    xDeg = Mathf::LerpAngle(transform().eulerAngles().y, target->eulerAngles().y,
                            rotationDampening * dt);
  }
  yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
  const Quaternion rotation = Quaternion::Euler(yDeg, xDeg, 0);

  // Zoom steps grow with distance: a wheel reading of 0.1 at dt 0.02, rate 40 and distance 10
  // moves it by 0.8.
  desiredDistance -= in.GetAxis("Mouse ScrollWheel") * dt * zoomRate * std::fabs(desiredDistance);
  desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  correctedDistance = desiredDistance;
  currentDistance = Mathf::Lerp(currentDistance, correctedDistance, dt * zoomDampening);
  currentDistance = Mathf::Clamp(currentDistance, minDistance, maxDistance);

  const Vector3 position = target->position() - (rotation * Vector3::forward() * currentDistance +
                                                 Vector3{0, -targetHeight, 0});
  transform().SetPositionAndRotation(position, rotation);
}

}  // namespace kb::game
