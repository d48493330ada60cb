/*
 * Poses two hand goals from the steering angle and passes them to the animator's IK. Start keeps
 * the rest poses of grips 1, 3 and 5; Update rebuilds both goals from these and the other grips,
 * with later steps overriding or blending over earlier ones, so the order of the ifs matters.
 * Apart from grip 5's own movement, the result depends on the angle and not on elapsed time.
 * OnAnimatorIK then reads the goals' world poses, but only when CanBeSeen finds that the arms
 * could be shown.
 */
#include "game/vehicle/hands.h"

#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace kb::game {

namespace {

void SetLocal(GameObject& o, const Quaternion& r, const Vector3& p) {
  o.transform().setLocalRotation(r);
  o.transform().setLocalPosition(p);
}

// The layers of the drawn parts at and under `t`.
uint32_t DrawnLayers(const Transform& t) {
  uint32_t layers = 0;
  const GameObject& o = t.gameObject();
  // The range check keeps the shift valid: moving a 32-bit value by a negative count or by 32 and
  // more is undefined.
  if (o.GetComponent<MeshRenderer>() && o.layer() >= 0 && o.layer() < 32) layers |= 1u << o.layer();
  for (const Transform* c : t.children())
    if (!c->destroyed()) layers |= DrawnLayers(*c);
  return layers;
}

// Moves `o` (world pose) toward the pose of `a` blended into `b` by t (clamped to 0..1).
void MoveTo(GameObject& o, const Transform& a, const Transform& b, float t) {
  // Both results are computed before the object moves, so `a` may be the object's own transform.
  // World poses let the two ends have different parents.
  const Vector3 p = Vector3::Lerp(a.position(), b.position(), t);
  const Quaternion r = Quaternion::Lerp(a.rotation(), b.rotation(), t);
  o.transform().SetPositionAndRotation(p, r);
}

// Starts from the pose an earlier step of the same Update left, since that is what the object
// holds by then.
void MoveToward(GameObject& o, const Transform& b, float t) {
  MoveTo(o, o.transform(), b, t);
}

}  // namespace

void hands::Start() {
  anim = Ref<Animator>(gameObject().GetComponent<Animator>());
  auto rest = [](const Ref<GameObject>& o, Quaternion& r, Vector3& p) {
    r = o->transform().localRotation();
    p = o->transform().localPosition();
  };
  // Turns are applied to these stored poses rather than to the current ones, otherwise they would
  // add up frame after frame. Grips 2 and 4 are only read, so they need no copy.
  rest(rightIkTarget, rightHandDefaulRot, rightHandDefaultPos);
  rest(leftIkTarget, leftHandDefaulRot, leftHandDefaultPos);
  rest(rightIkTarget3, rightHandDefaulRot3, rightHandDefaultPos3);
  rest(leftIkTarget3, leftHandDefaulRot3, leftHandDefaultPos3);
  rest(rightIkTarget5, rightHandDefaulRot5, rightHandDefaultPos5);
  rest(leftIkTarget5, leftHandDefaulRot5, leftHandDefaultPos5);
}

void hands::Update() {
  const SteeringWheelRotation* wheel = gameObject().GetComponentInParent<SteeringWheelRotation>();
  if (!wheel) return;  // nothing to follow: the hands stay as they were
  const float s = Mathf::Clamp(wheel->steerWheelAngle, -340.0f, 340.0f);
  steerangle = s;
  auto setOpen = [this](const char* name, bool v) {
    if (anim) anim->SetBool(name, v);
  };
  GameObject& right = *rightIkTarget;
  GameObject& left = *leftIkTarget;

  // Right hand.
  float r = Mathf::Clamp((s < -190 ? -280.0f : -40.0f) - s, 0.0f, 60.0f);
  // The turn is 0 down to s = -40, 40 at -80 and a full 60 from -100 to -190. Below -190 the hand
  // has a new grip and the count restarts: 0 until -280, 20 at -300, 60 at -340.
  rightHandAngle = r;
  SetLocal(right, rightHandDefaulRot * Quaternion::Euler(-r, 0, r / 2),
           rightHandDefaultPos - Vector3(0.0013f * r, 0, 0));
  // The blend to grip 2 runs from 0 at 60 degrees to 1 at 90; at 75 the hand is halfway, with the
  // fingers open.
  if (s > 60) {
    MoveToward(right, rightIkTarget2->transform(), s / 30 - 2);
    setOpen("rightOpen", true);
  } else {
    setOpen("rightOpen", false);
  }
  // Grip 2 to grip 3 starts at 90 and is two thirds done at 110, where the fixed pose below takes
  // over.
  if (s > 90) MoveTo(right, rightIkTarget2->transform(), rightIkTarget3->transform(), s / 30 - 3);
  if (s > 110) {
    setOpen("rightOpen", false);
    // Local values are copied straight across, which lands on grip 3 only because goal and grip
    // have the same parent.
    const Transform& g3 = rightIkTarget3->transform();
    SetLocal(right, g3.localRotation() * Quaternion::Euler(-60, 0, 30),
             g3.localPosition() + Vector3(0, 0, 0.078f));
  }
  if (s < -110) {
    setOpen("rightOpen", true);
    // The weight is 0.2 at -110 and 1 at -150, where the next step begins to carry the hand on to
    // grip 5, reached at -200.
    MoveToward(right, rightIkTarget4->transform(), -s / 50 - 2);
  }
  if (s < -150) MoveToward(right, rightIkTarget5->transform(), -s / 50 - 3);
  if (s < -190) {
    setOpen("rightOpen", false);
    // Grip 5 itself turns here, after the goal was blended toward it, so the goal takes up this
    // turn at the next Update.
    SetLocal(*rightIkTarget5, rightHandDefaulRot5 * Quaternion::Euler(-r, 0, r / 2),
             rightHandDefaultPos5 - Vector3(0, 0, 0.0016f * r));
  }
  if (s > 200) {
    // The turn unwinds from -60 at 200 through -30 at 230 to 0 at 260. At -60 the tilt and the
    // 0.0013 * 60 = 0.078 offset equal those of the step for s > 110, so the hand does not jump at
    // 200 while grip 3 is at rest.
    r = Mathf::Clamp(s - 260, -60.0f, 0.0f);
    rightHandAngle = r;
    SetLocal(right, rightHandDefaulRot3 * Quaternion::Euler(r, 0, -r / 2),
             rightHandDefaultPos3 - Vector3(0, 0, 0.0013f * r));
  }

  // Left hand: the mirror image.
  float l = Mathf::Clamp(s + (s > 190 ? -280.0f : -40.0f), 0.0f, 60.0f);
  // Signs are swapped against the right hand: s = 80 gives 40, and above 190 the count restarts,
  // so 300 gives 20.
  leftHandAngle = l;
  SetLocal(left, leftHandDefaulRot * Quaternion::Euler(-l, 0, -l / 2),
           leftHandDefaultPos + Vector3(0.0013f * l, 0, 0));
  if (s < -60) {
    MoveToward(left, leftIkTarget2->transform(), -s / 30 - 2);
    setOpen("leftOpen", true);
  } else {
    setOpen("leftOpen", false);
  }
  if (s < -90) MoveTo(left, leftIkTarget2->transform(), leftIkTarget3->transform(), -s / 30 - 3);
  if (s < -110) {
    setOpen("leftOpen", false);
    const Transform& g3 = leftIkTarget3->transform();
    SetLocal(left, g3.localRotation() * Quaternion::Euler(-60, 0, -30),
             g3.localPosition() + Vector3(0, 0, 0.078f));
  }
  if (s > 110) {
    setOpen("leftOpen", true);
    MoveToward(left, leftIkTarget4->transform(), s / 50 - 2);
  }
  if (s > 150) MoveToward(left, leftIkTarget5->transform(), s / 50 - 3);
  if (s > 190) {
    setOpen("leftOpen", false);
    SetLocal(*leftIkTarget5, leftHandDefaulRot5 * Quaternion::Euler(-l, 0, -l / 2),
             leftHandDefaultPos5 - Vector3(0, 0, 0.0016f * l));
  }
  if (s < -200) {
    // Runs from 60 at -200 down to 0 at -260, again meeting the 0.078 offset of the s < -110 pose
    // where it takes over.
    l = Mathf::Clamp(s + 260, 0.0f, 60.0f);
    leftHandAngle = l;
    SetLocal(left, leftHandDefaulRot3 * Quaternion::Euler(-l, 0, -l / 2),
             leftHandDefaultPos3 + Vector3(0, 0, 0.0013f * l));
  }
}

bool hands::CanBeSeen() const {
  const Renderer* renderer = services().renderer;
  if (!renderer) return true;
  if (!renderer->wantsDraws()) return false;
  uint32_t layers = DrawnLayers(transform());
  if (layers == 0) layers = ~0u;  // nothing drawn found: any camera may show them
  for (const Camera* cam : renderer->cameras())
    if (cam->isActiveAndEnabled() && (cam->cullingMask & layers) != 0) return true;
  return false;
}

void hands::OnAnimatorIK(int) {
  // Goals left unset this frame leave the arms unsolved.
  if (!anim || !CanBeSeen()) return;
  // One weight per side drives the elbow hint, hand position and hand rotation together, so
  // lowering it fades that whole arm's IK.
  anim->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, ikWeightLeft1);
  anim->SetIKHintPositionWeight(AvatarIKHint::RightElbow, ikWeightRight1);
  anim->SetIKHintPosition(AvatarIKHint::LeftElbow, hintLeft->transform().position());
  anim->SetIKHintPosition(AvatarIKHint::RightElbow, hintRight->transform().position());
  anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeightLeft1);
  anim->SetIKPositionWeight(AvatarIKGoal::RightHand, ikWeightRight1);
  anim->SetIKPosition(AvatarIKGoal::LeftHand, leftIkTarget->transform().position());
  anim->SetIKPosition(AvatarIKGoal::RightHand, rightIkTarget->transform().position());
  anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, ikWeightLeft1);
  anim->SetIKRotationWeight(AvatarIKGoal::RightHand, ikWeightRight1);
  anim->SetIKRotation(AvatarIKGoal::LeftHand, leftIkTarget->transform().rotation());
  anim->SetIKRotation(AvatarIKGoal::RightHand, rightIkTarget->transform().rotation());
}

}  // namespace kb::game
