/*
 * Points the object at the main camera by yaw alone.
 */
#include "content/gameplay/face_camera.h"

#include <cmath>

#include "platform/render/camera.h"

namespace kb::content {

void FaceCamera::LateUpdate() {
  const Camera* cam = Camera::main(engine());
  if (!cam) return;
  Vector3 to = cam->transform().position() - transform().position();
  to.y = 0;
  // Closer than 0.01 units horizontally there is no usable direction, so the old rotation stays.
  if (to.sqrMagnitude() < 1e-4f) return;
  transform().setRotation(Quaternion::LookRotation(to.normalized(), Vector3::up()));
}

}  // namespace kb::content
