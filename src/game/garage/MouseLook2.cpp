/*
 * Turns mouse movement into rotation of the object, frame by frame, while button 0 is down and the
 * pointer is off the UI. Yaw is read back from the transform each time, but pitch is kept in
 * rotationY, so its limits apply to a running total and not to an angle read back from the
 * transform.
 */
#include "game/garage/MouseLook2.h"

#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"

namespace kb::game {

void MouseLook2::Start() {
  // Frozen so that physics does not turn the object as well; an object without a body is fine.
  if (auto* body = gameObject().GetComponent<Rigidbody>()) body->setFreezeRotation(true);
}

void MouseLook2::Update() {
  const InputState& in = input();
  if (!in.GetMouseButton(0)) return;
  EventSystem* events = gameObject().engine().FindObjectOfType<EventSystem>();
  if (events && events->IsPointerOverGameObject()) return;
  Transform& t = transform();
  switch (axes) {
    case RotationAxes::MouseX:
      t.Rotate(Vector3{0, in.GetAxis("Mouse X") * sensitivityX, 0});
      break;
    case RotationAxes::MouseXAndY: {
      const float yaw = t.localEulerAngles().y + in.GetAxis("Mouse X") * sensitivityX;
      // With sensitivity 5 and the default limits, a pitch of 58 and an axis value of 1 give 63,
      // stored as 60. The excess is dropped, so moving back takes effect at once.
      rotationY =
          Mathf::Clamp(rotationY + in.GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
      t.setLocalEulerAngles({-rotationY, yaw, 0});
      break;
    }
    case RotationAxes::MouseY:
      rotationY =
          Mathf::Clamp(rotationY + in.GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
      t.setLocalEulerAngles({-rotationY, t.localEulerAngles().y, 0});
      break;
  }
}

}  // namespace kb::game
