#pragma once
// The driver's hands on the cabin steering wheel: every frame the two hand goals are posed
// from the wheel's angle (a small wrist turn for small angles; hand over hand through the
// grip points on the rim for large ones, up to 340 degrees either way), and the animator's
// IK pass pulls the hands to the goals and the elbows toward their hints, while something
// can show the arms: a camera drawing their layer. Unseen (a headless run, a camera that
// leaves them out) the goals still follow the wheel but the arms are not solved; the IK
// starts from the rest pose each frame, so the first frame that shows them is posed right.

#include "platform/anim/anim.h"
#include "platform/scene/scene.h"

namespace kb::game {

class hands : public Behaviour {
  KB_BEHAVIOUR(hands)

 public:
  Ref<Animator> anim;
  float ikWeightLeft1 = 1;
  float ikWeightRight1 = 1;
  /// Grip point 1 of each hand is also its goal, moved every frame; each goal shares its
  /// parent with its grip point 3.
  Ref<GameObject> leftIkTarget, leftIkTarget2, leftIkTarget3, leftIkTarget4, leftIkTarget5;
  Ref<GameObject> rightIkTarget, rightIkTarget2, rightIkTarget3, rightIkTarget4, rightIkTarget5;
  Ref<GameObject> hintLeft, hintRight;
  /// Wheel angle of this frame, degrees, -340..340.
  float steerangle = 0;
  /// Wrist turns, degrees.
  float rightHandAngle = 0;
  float leftHandAngle = 0;
  // Rest local poses, taken before the first frame.
  Quaternion rightHandDefaulRot;
  Vector3 rightHandDefaultPos;
  Quaternion leftHandDefaulRot;
  Vector3 leftHandDefaultPos;
  Quaternion rightHandDefaulRot3;
  Vector3 rightHandDefaultPos3;
  Quaternion leftHandDefaulRot3;
  Vector3 leftHandDefaultPos3;
  Quaternion rightHandDefaulRot5;
  Vector3 rightHandDefaultPos5;
  Quaternion leftHandDefaulRot5;
  Vector3 leftHandDefaultPos5;

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layerIndex) override;
  /// Whether anything can show the arms this frame: with no renderer to ask, always;
  /// otherwise a frame that is drawn (or counted) and an enabled camera whose culling mask
  /// takes the layer of a drawn part under this object.
  bool CanBeSeen() const;
};

}  // namespace kb::game
