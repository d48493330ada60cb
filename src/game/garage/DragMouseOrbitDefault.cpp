/*
 * Lets a drag add to two turn speeds, which are applied to yaw and pitch every frame and then
 * decay, giving the inertia. The distance is settled after the angles, and the camera is placed
 * last from both. Until there is a target, LateUpdate does nothing but look for the player.
 */
#include "game/garage/DragMouseOrbitDefault.h"

#include "game/core/tags.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/time.h"
#include "platform/scene/services.h"
#include "platform/ui/event_system.h"

namespace kb::game {

float DragMouseOrbitDefault::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void DragMouseOrbitDefault::Start() {
  const Vector3 e = transform().eulerAngles();
  rotationYAxis = e.y;
  rotationXAxis = e.x;
  // Keeps physics from turning a camera that has a rigidbody against the rotation set here.
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->setFreezeRotation(true);
}

void DragMouseOrbitDefault::LateUpdate() {
  if (!target) {
    if (GameObject* player = FindWithTag(tag::kPlayer))
      target = Ref<Transform>(player->transform());
    // Also taken on the frame that finds the player, so orbiting begins on the next one.
    return;
  }
  const InputState& in = input();
  const float dt = time().deltaTime();
  EventSystem* events = gameObject().engine().FindObjectOfType<EventSystem>();
  // While a UI object is selected, mouse input adds no turn, but speed already built up still runs
  // out.
  const bool noneSelected = !events || !events->currentSelectedGameObject();
  if (in.GetMouseButtonDown(0) && noneSelected) {
    dragging = true;
  } else if (in.GetMouseButtonUp(0) && noneSelected) {
    dragging = false;
  } else if (in.GetMouseButton(0) && dragging && noneSelected) {
    // Yaw speed scales with distance, pitch speed does not: at distance 5 one unit of "Mouse X"
    // adds 12 degrees per frame, one of "Mouse Y" adds 2.4.
    velocityX += xSpeed * in.GetAxis("Mouse X") * distance * 0.02f;
    velocityY += ySpeed * in.GetAxis("Mouse Y") * 0.02f;
  }
  rotationYAxis += velocityX;
  rotationXAxis -= velocityY;
  rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
  const Quaternion rotation = Quaternion::Euler(rotationXAxis, rotationYAxis, 0);

  distance = Mathf::Clamp(distance - in.GetAxis("Mouse ScrollWheel") * 5, distanceMin, distanceMax);

  // Something in the way pulls the camera in for this frame; next frame's clamp puts the
  // distance back in range before the next test.
  if (Physics* physics = services().physics) {
    RaycastHit hit;
    if (physics->Linecast(target->position(), transform().position(), hit, Layermask))
      distance -= Vector3::Distance(target->position(), hit.point);
  }
  transform().SetPositionAndRotation(rotation * Vector3{0, 0, -distance} + target->position(),
                                     rotation);
  // Decays after use: at dt 0.02 and smoothTime 2 a speed loses 4 percent, so 12 becomes 11.52.
  velocityX = Mathf::Lerp(velocityX, 0, dt * smoothTime);
  velocityY = Mathf::Lerp(velocityY, 0, dt * smoothTime);
}

}  // namespace kb::game
