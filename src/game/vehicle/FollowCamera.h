#pragma once
// The driving camera behind the player's car: follows it from behind and above, smoothly,
// drawing back a little as the car gets faster and looking a little ahead into turns. It
// keeps the car in view: when a building, a wall or a tree stands between them it pulls in
// in front of it, while a thin thing (a lamp post, a pole, a trunk) that hides only part of
// the car is left alone, and cut away by the near plane when it is right in front of the
// lens. It never goes under the ground. It finds the car by its "Player" tag when none is
// set. The camera views switch it on and off; switched off, it leaves the camera alone.

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb {
class Camera;
class Rigidbody;
}  // namespace kb

namespace kb::game {

class FollowCamera : public Behaviour {
  KB_BEHAVIOUR(FollowCamera)

 public:
  /// The car; unset, the object tagged "Player" (looked up until one appears).
  Ref<Transform> target;
  /// Metres behind the car at a standstill and at fastSpeed, and above it.
  float distance = 7.0f;
  float fastDistance = 8.5f;
  float height = 2.8f;
  /// km/h at which the camera has drawn back to fastDistance.
  float fastSpeed = 120;
  /// Seconds the drawing back takes to follow a change of speed.
  float speedSmoothTime = 0.8f;
  /// Seconds the camera takes to catch up (smooth-damp time).
  float smoothTime = 0.18f;
  /// Metres ahead of the car's centre the camera looks at, and metres it looks to the side
  /// per radian a second the car turns (at most maxTurnLook).
  float lookAhead = 3.0f;
  float turnLook = 2.5f;
  float maxTurnLook = 3.0f;
  /// Layers that block the view (all by default; the car itself never does).
  int blockingLayers = LayerMask::kEverything;
  /// Metres the camera keeps in front of what blocks it, and above the ground.
  float wallMargin = 0.4f;
  float groundClearance = 0.7f;
  /// Nearest the camera comes to the car's centre, metres.
  float minDistance = 1.5f;

  /// The car's centre is hidden from the camera by fewer than this many of the five sight
  /// lines (centre, corners) when only a thin thing is in the way.
  static constexpr int kBlockedLines = 3;

  /// Whether something solid (not thin) stands between the camera's wanted place and the
  /// car this frame.
  bool blocked() const { return blocked_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  /// Nearest hit along `from` -> `to` that is not the car; false when the line is clear.
  bool Cast(const Vector3& from, const Vector3& to, RaycastHit& hit) const;

  Ref<Rigidbody> body_;
  Vector3 velocity_;
  Vector3 heading_;
  float followDistance_ = 0;
  float turn_ = 0;  // smoothed turning rate, radians a second
  float baseNear_ = -1;
  bool blocked_ = false;
  bool placed_ = false;
};

}  // namespace kb::game
