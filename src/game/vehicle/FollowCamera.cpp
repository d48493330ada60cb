#include "game/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "game/core/tags.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace kb::game {

namespace {
// The camera's near plane never moves further out than this, metres (the road at the bottom
// of the view is further away than that).
constexpr float kMaxNear = 2.5f;
// A thin thing this close to the lens is cut away by the near plane, metres.
constexpr float kCutAway = 2.2f;
}  // namespace

bool FollowCamera::Cast(const Vector3& from, const Vector3& to, RaycastHit& hit) const {
  Physics* physics = services().physics;
  if (!physics) return false;
  // The sight lines start inside the car: they look past its own colliders.
  const Vector3 d = to - from;
  const float length = d.magnitude();
  return length >= 1e-3f && physics->RaycastPast(body_.get(), from, d, hit, length, blockingLayers);
}

void FollowCamera::OnDisable() {
  if (Camera* cam = gameObject().GetComponent<Camera>(); cam && baseNear_ > 0)
    cam->nearClipPlane = baseNear_;
}

void FollowCamera::LateUpdate() {
  if (!target) {
    GameObject* player = FindWithTag(tag::kPlayer);
    if (!player) return;
    target = Ref<Transform>(player->transform());
    body_ = Ref<Rigidbody>(player->GetComponent<Rigidbody>());
    placed_ = false;
  }
  Camera* cam = gameObject().GetComponent<Camera>();
  if (cam && baseNear_ < 0) baseNear_ = cam->nearClipPlane;
  const Transform& car = *target;
  const float dt = time().deltaTime();

  // Follow the car's heading on the ground, turned smoothly so that a spin does not whip
  // the view round; how fast it turns leads the look into the bend.
  Vector3 fwd = car.forward();
  fwd.y = 0;
  fwd = fwd.sqrMagnitude() > 1e-4f ? fwd.normalized() : Vector3::forward();
  const float kmh = body_ ? body_->velocity().magnitude() * 3.6f : 0.0f;
  const float wantDistance =
      Mathf::Lerp(distance, fastDistance, fastSpeed > 0 ? kmh / fastSpeed : 1.0f);
  if (!placed_) {
    heading_ = fwd;
    followDistance_ = wantDistance;
    turn_ = 0;
  } else if (dt > 0) {
    heading_ = Vector3::Lerp(heading_, fwd, Mathf::Clamp01(dt * 4.0f)).normalized();
    const float yaw = body_ ? body_->angularVelocity().y : 0.0f;
    turn_ += (yaw - turn_) * Mathf::Clamp01(dt * 3.0f);
    followDistance_ += (wantDistance - followDistance_) *
                       (speedSmoothTime > 0 ? Mathf::Clamp01(dt / speedSmoothTime) : 1.0f);
  }

  const Vector3 centre = car.position() + Vector3::up() * 0.8f;
  const Vector3 pivot = car.position() + Vector3::up() * 1.2f;
  Vector3 wanted = car.position() - heading_ * followDistance_ + Vector3::up() * height;

  // Sight lines from the car to the wanted place: through its centre and four corners of a
  // box round it. Something solid blocks most of them; a thin thing one or two.
  const Vector3 side = Vector3::Cross(Vector3::up(), heading_).normalized();
  const Vector3 offsets[5] = {
      Vector3::zero(), side * 0.9f + Vector3::up() * 0.4f, side * -0.9f + Vector3::up() * 0.4f,
      side * 0.9f - Vector3::up() * 0.4f, side * -0.9f - Vector3::up() * 0.4f};
  int hits = 0;
  float nearest = INFINITY;
  float thinNearCamera = INFINITY;
  RaycastHit hit;
  const float reach = Vector3::Distance(pivot, wanted);
  for (const Vector3& o : offsets) {
    if (!Cast(pivot + o, wanted + o, hit)) continue;
    ++hits;
    nearest = std::min(nearest, hit.distance);
    if (o == Vector3::zero()) thinNearCamera = reach - hit.distance;
  }
  blocked_ = hits >= kBlockedLines;
  bool snap = false;
  if (blocked_) {
    // Pull in to just in front of it, on the line from the car to the wanted place.
    const float d = std::max(minDistance, nearest - wallMargin);
    wanted = pivot + (wanted - pivot).normalized() * d;
    snap = true;
  }
  // Never under the ground: looked for straight down from no higher than the car's roof, so
  // that a tree's crown over the camera does not count as ground.
  Vector3 probe = wanted;
  probe.y = std::max(wanted.y, pivot.y) + 0.3f;
  if (RaycastHit ground; Cast(probe, probe - Vector3::up() * 4.0f, ground))
    wanted.y = std::max(wanted.y, ground.point.y + groundClearance);

  if (!placed_ || Vector3::Distance(transform().position(), wanted) > 40.0f) {
    // First frame, or the car was put somewhere else: jump there.
    transform().setPosition(wanted);
    velocity_ = Vector3::zero();
    placed_ = true;
  } else if (dt > 0) {
    Vector3 next = Vector3::SmoothDamp(transform().position(), wanted, velocity_, smoothTime, dt);
    // Drawing in behind a wall does not wait for the smoothing: the car stays in sight.
    if (snap && Vector3::Distance(next, pivot) > Vector3::Distance(wanted, pivot)) {
      next = wanted;
      velocity_ = Vector3::zero();
    }
    transform().setPosition(next);
  }

  // A thin thing right in front of the lens is cut away rather than filling the screen.
  if (cam && baseNear_ > 0) {
    float nearPlane = baseNear_;
    if (!blocked_ && thinNearCamera < kCutAway) {
      const float toCar = Vector3::Distance(transform().position(), centre);
      nearPlane = std::clamp(thinNearCamera + 0.4f, baseNear_, std::min(kMaxNear, toCar - 2.0f));
    }
    cam->nearClipPlane = nearPlane;
  }

  const float lean = std::clamp(turn_ * turnLook, -maxTurnLook, maxTurnLook);
  transform().LookAt(car.position() + fwd * lookAhead + side * lean + Vector3::up() * 1.0f);
}

}  // namespace kb::game
