#include "content/pedestrians/camera_sight.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/runtime/time.h"
#include "platform/scene/engine.h"

namespace kb::content {

namespace {
/// Closer than this a point counts as seen from any side: the camera may turn to it.
constexpr float kAround = 15.0f;
/// Degrees past the picture's corners a figure must stand (the camera turns).
constexpr float kTurnMargin = 12.0f;
/// Metres in front of the camera its line of sight starts.
constexpr float kSkip = 3.0f;
/// Seconds ahead a hidden figure stays hidden from the moving camera, and metres a camera
/// moves in one look at most (more is a cut).
constexpr float kAhead = 0.6f, kCut = 5.0f;
/// Share of the way to a figure the nearest cover for it stands at least.
constexpr float kNearestCover = 0.5f;
/// Metres either side of a figure that must be hidden too, and half a figure's width.
constexpr float kMargin = 1.5f, kHalfFigure = 0.3f;
/// What hides a figure: the city's buildings and walls (the default layer).
constexpr int kBlockers = 1 << 0;
}  // namespace

void CameraSight::Refresh(Engine& engine) {
  if (Camera* cam = Camera::main(engine)) {
    const bool same = camera_.get() == &cam->transform();
    camera_ = Ref<Transform>(cam->transform());
    const Vector3 eye = camera_->position();
    const float dt = engine.time().deltaTime();
    // A camera that cut to another place or another camera has no speed to go by.
    velocity_ = same && moved_ && dt > 0 && (eye - lastEye_).magnitude() < kCut
                    ? (eye - lastEye_) / dt
                    : Vector3::zero();
    lastEye_ = eye;
    moved_ = true;
    const float half = cam->fieldOfView * 0.5f * Mathf::Deg2Rad;
    const float wide = std::atan(std::tan(half) * std::max(cam->aspect(), 1.0f));
    const float diag = std::atan(std::hypot(std::tan(half), std::tan(wide)));
    cosPicture_ = std::cos(diag);
    cosMargin_ = std::cos(std::min(diag + kTurnMargin * Mathf::Deg2Rad, 3.1f));
    drawDistance_ = cam->farClipPlane;
  }
  physics_ = engine.services().physics;
  if (const Renderer* r = engine.services().renderer)
    drawDistance_ = std::min(drawDistance_, r->quality().current().drawDistance);
}

Vector3 CameraSight::Eye() const {
  return camera_ ? camera_->position() : Vector3{};
}

bool CameraSight::Behind(const Vector3& p) const {
  if (!camera_) return false;
  const Vector3 rel = p - camera_->position();
  const float d = rel.magnitude();
  return d > 0 && Vector3::Dot(rel / d, camera_->forward()) < -0.2f;
}

bool CameraSight::InCone(const Vector3& p, float cosine) const {
  const Vector3 rel = p - camera_->position();
  const float d = rel.magnitude();
  if (d > drawDistance_) return false;
  if (d < kAround) return true;
  return Vector3::Dot(rel / d, camera_->forward()) > cosine;
}

bool CameraSight::Seen(const Vector3& p) const {
  if (!camera_) return false;
  if (!InCone(p, cosMargin_)) return false;
  if (!physics_) return true;
  // From where the camera is and from where it is going.
  const Vector3 eye = camera_->position();
  return !HiddenFrom(eye, p, kMargin) || !HiddenFrom(eye + velocity_ * kAhead, p, kMargin);
}

bool CameraSight::InPicture(const Vector3& p) const {
  if (!camera_ || !InCone(p, cosPicture_)) return false;
  return !physics_ || !HiddenFrom(camera_->position(), p, kHalfFigure);
}

bool CameraSight::Blocked(const Vector3& from, const Vector3& to) const {
  const Vector3 d = to - from;
  const float len = d.magnitude();
  if (len <= kSkip) return false;
  const Vector3 u = d / len;
  // Only the solid boxes that stand still hide (the buildings, the walls): a car (the
  // player's, close before the camera) moves on, and one can see between the posts and
  // the trunks.
  Vector3 start = from + u * kSkip;
  for (int i = 0; i < 8; ++i) {
    RaycastHit hit;
    if (!physics_->Linecast(start, to, hit, kBlockers)) return false;
    if (!hit.rigidbody && dynamic_cast<const BoxCollider*>(hit.collider))
      // A building close before the camera hides little for long: as the camera moves, what
      // is behind it comes out at many times the camera's speed.
      return (hit.point - from).magnitude() > kNearestCover * len;
    start = hit.point + u * 0.5f;
    if (Vector3::Dot(to - start, u) <= 0) return false;
  }
  return false;
}

bool CameraSight::HiddenFrom(const Vector3& eye, const Vector3& p, float margin) const {
  Vector3 across{p.z - eye.z, 0, eye.x - p.x};
  const float flat = across.magnitude();
  if (flat < kSkip) return false;
  across = across / flat;
  for (float y : {1.7f, 0.2f})
    for (float side : {-margin, margin})
      if (!Blocked(eye, p + Vector3(0, y, 0) + across * side)) return false;
  return true;
}

}  // namespace kb::content
