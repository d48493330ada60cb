/*
 * Each frame runs in two steps: Update smooths the velocity of the car's root into a level
 * direction, and LateUpdate turns that into the camera's place and view. prevVelocity carries the
 * smoothed value between frames, while currentVelocity is a copy that LateUpdate may normalise
 * freely. Without a controlled car neither step moves the camera.
 */
#include "game/vehicle/kit/carCamera.h"

#include "game/vehicle/kit/car.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"

namespace kb::game {

namespace {
Vector3 RootVelocity(const Transform& target) {
  const Rigidbody* body =
      const_cast<Transform&>(target).root().gameObject().GetComponent<Rigidbody>();
  return body ? body->velocity() : Vector3();
}
}  // namespace

void carCamera::Start() {
  raycastLayers = ~ignoreLayers;
}

void carCamera::Update() {
  if (!car1 || !car1->controlled) return;
  const Vector3 v = RootVelocity(*target);
  // Near standstill the rate of 0 makes the Lerp return prevVelocity, so the camera keeps its last
  // direction behind a parked car.
  velocityDamping = v.magnitude() < 0.01f ? 0.0f : 3.0f;
  const Vector3 s = Vector3::Lerp(prevVelocity, v, velocityDamping * time().deltaTime());
  prevVelocity = Vector3(s.x, 0, s.z);
  currentVelocity = prevVelocity;
}

void carCamera::LateUpdate() {
  Camera* cam = Camera::main(engine());
  if (!cam) {
    log::Info("please add a camera to the scene with tag 'MainCamera' ");
    return;
  }
  if (!car1 || !car1->controlled) return;
  // At 30 m/s f is 0.5, giving a field of view of 52.5 and a distance of 7.
  const float f = std::max(Mathf::Clamp01(RootVelocity(*target).magnitude() / 60.0f), 0.01f);
  cam->fieldOfView = Mathf::Lerp(40, 65, f);
  const float d = Mathf::Lerp(7.5f, 6.5f, f);
  currentVelocity = currentVelocity.magnitude() > 0 ? currentVelocity.normalized() : Vector3();
  const Vector3 look = target->position() + Vector3::up() * height;
  Vector3 wanted = look - currentVelocity * d;
  wanted.y = look.y;
  const Vector3 dir = wanted - look;
  if (Physics* physics = services().physics;
      physics && dir.magnitude() > 0 && physics->Raycast(look, dir, hit, d, raycastLayers))
    wanted = hit.point;
  Transform& camT = cam->gameObject().transform();
  camT.setPosition(wanted);
  // Before the car has first moved, the direction is zero and both points coincide, which leaves
  // nothing to look along.
  if ((look - wanted).magnitude() > 1e-6f) camT.LookAt(look);
}

}  // namespace kb::game
