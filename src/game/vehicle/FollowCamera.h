#pragma once
// The driving camera: follows the player's car from behind and above, smoothly, and
// looks a little ahead of it. It finds the car by its "Player" tag when none is set.

#include "platform/scene/scene.h"

namespace kb::game {

class FollowCamera : public Behaviour {
  KB_BEHAVIOUR(FollowCamera)

 public:
  /// The car; unset, the object tagged "Player" (looked up until one appears).
  Ref<Transform> target;
  /// Metres behind and above the car.
  float distance = 7.5f;
  float height = 3.0f;
  /// Seconds the camera takes to catch up (smooth-damp time).
  float smoothTime = 0.18f;
  /// Metres ahead of the car's centre the camera looks at.
  float lookAhead = 3.0f;

  void LateUpdate() override;

 private:
  Vector3 velocity_;
  Vector3 heading_;
  bool placed_ = false;
};

}  // namespace kb::game
