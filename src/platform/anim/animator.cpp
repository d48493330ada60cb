/*
 * Evaluate drives a fixed sequence each frame: arm bones return to rest, the bool-driven blends
 * move toward their targets and write bone rotations, then behaviours set hand goals in
 * OnAnimatorIK and SolveArm bends each arm to them. SetBool only stores a value, which the next
 * Evaluate picks up. Bones are looked up by name under this object and cached, and arm_, goals_
 * and hints_ are shared between the setters, Evaluate and SolveArm. Awake registers with the
 * animation service that makes the calls.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/anim_system.h"
#include "platform/anim/two_bone_ik.h"
#include "platform/runtime/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

namespace {

// Searches depth first, so a match deep under one child wins over a later sibling of that child.
// The starting object itself is not tested, and a destroyed child hides everything below it.
Transform* FindBelow(const Transform& t, const std::string& name) {
  for (Transform* c : t.children()) {
    if (c->destroyed()) continue;
    if (c->gameObject().name() == name) return c;
    if (Transform* d = FindBelow(*c, name)) return d;
  }
  return nullptr;
}

// Eases both ends of a blend, for x from 0 to 1: 0.25 gives about 0.16, 0.5 stays 0.5.
float SmoothStep(float x) {
  return x * x * (3.0f - 2.0f * x);
}

const char* SideName(int side) {
  return side == 0 ? "left" : "right";
}

}  // namespace

// OnDestroy has normally unregistered already and cleared system_; this covers an animator that
// dies without it.
Animator::~Animator() {
  if (system_) system_->Unregister(*this);
}

// The service must be set before this runs, as nothing later here tries again.
void Animator::Awake() {
  if (!system_)
    if (AnimSystem* s = engine().services().anim) s->Register(*this);
}

void Animator::OnDestroy() {
  if (system_) system_->Unregister(*this);
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

bool Animator::HasParameter(const std::string& name) const {
  return FindParam(name) != nullptr;
}

// Adding a known name resets its value instead of making a second entry, so names stay unique.
void Animator::AddBool(const std::string& name, bool initial) {
  if (auto* p = const_cast<Param*>(FindParam(name))) {
    p->value = initial;
    return;
  }
  params_.push_back({name, initial});
}

void Animator::AddBoolBlend(const std::string& parameter, const AnimatorPose& whenFalse,
                            const AnimatorPose& whenTrue, float blendSeconds) {
  if (!HasParameter(parameter)) AddBool(parameter);
  Blend b;
  b.parameter = parameter;
  b.seconds = std::max(blendSeconds, 0.0f);
  // Starts at the end that the parameter already selects, so the first frame shows no fade.
  b.weight = FindParam(parameter)->value ? 1.0f : 0.0f;
  // Every bone named in either pose; a bone missing from one pose keeps its rotation
  // from the other.
  auto add = [&](const std::string& name, const Quaternion* f, const Quaternion* t) {
    for (auto& [bone, rots] : b.bones)
      if (bone.name == name) {
        if (f) rots.first = *f;
        if (t) rots.second = *t;
        return;
      }
    Bone bone;
    bone.name = name;
    // Each call below passes just one of f and t, so the pointer used as the fallback is not null.
    // A bone from whenFalse has its copied second rotation replaced if whenTrue names it as well.
    b.bones.push_back({bone, {f ? *f : *t, t ? *t : *f}});
  };
  for (auto& [n, q] : whenFalse.bones) add(n, &q, nullptr);
  for (auto& [n, q] : whenTrue.bones) add(n, nullptr, &q);
  blends_.push_back(std::move(b));
}

void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = const_cast<Param*>(FindParam(name))) {
    p->value = value;
    return;
  }
  log::WarningOnce("animator-param:" + gameObject().name() + ":" + name,
                   "animator on '" + gameObject().name() + "' has no parameter '" + name + "'");
}

bool Animator::GetBool(const std::string& name) const {
  if (const Param* p = FindParam(name)) return p->value;
  log::WarningOnce("animator-param:" + gameObject().name() + ":" + name,
                   "animator on '" + gameObject().name() + "' has no parameter '" + name + "'");
  return false;
}

// This is the linear weight, before SmoothStep. An unknown parameter gives 0, and if several
// blends share one, the first answers.
float Animator::BlendWeight(const std::string& parameter) const {
  for (auto& b : blends_)
    if (b.parameter == parameter) return b.weight;
  return 0.0f;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  goals_[int(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  goals_[int(goal)].rotation = rotation.normalized();
}
// Weights last for one IK pass: Evaluate zeroes them before it calls the behaviours, so they must
// be set again in each OnAnimatorIK. Positions and rotations are kept.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[int(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[int(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& position) {
  hints_[int(hint)].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
  hints_[int(hint)].weight = Mathf::Clamp01(weight);
}

// Finds a bone once and keeps it with the local rotation it had at that moment as its rest. A new
// name drops both, and a bone that was not found is searched for again on each call.
Transform* Animator::Resolve(Bone& b, const std::string& name) {
  if (b.name != name) {
    b.name = name;
    b.t.reset();
    b.haveRest = false;
  }
  if (!b.t && !name.empty()) {
    b.t = FindBelow(transform(), name);
    if (b.t) {
      b.rest = b.t->localRotation();
      b.haveRest = true;
    }
  }
  return b.t.get();
}

// The arms go back to rest first because IK bends them from their present rotation; without that,
// one frame's result would feed into the next. That loop also resolves the arm bones before any
// blend here can turn them, so a blended pose is not taken for the rest.
void Animator::Evaluate(float dt) {
  if (destroyed() || !owner_) return;
  const std::string* names[6] = {&leftUpperArm,  &leftForearm,  &leftHand,
                                 &rightUpperArm, &rightForearm, &rightHand};
  // 1. Rest pose of the arms, then the blended poses.
  for (int i = 0; i < 6; ++i)
    if (Transform* t = Resolve(arm_[i], *names[i]); t && arm_[i].haveRest)
      t->setLocalRotation(arm_[i].rest);
  // Negative time or speed counts as 0, so a blend can pause but not run backwards.
  const float step = std::max(dt, 0.0f) * std::max(speed, 0.0f);
  for (auto& b : blends_) {
    const Param* p = FindParam(b.parameter);
    float target = p && p->value ? 1.0f : 0.0f;
    // A step of 0.1 s in a 0.5 s blend moves the weight by 0.2, so a full change takes five
    // frames. A blend of zero seconds jumps at once, and the min and max below stop the weight at
    // its target.
    float rate = b.seconds > 0 ? step / b.seconds : 1.0f;
    b.weight =
        target > b.weight ? std::min(target, b.weight + rate) : std::max(target, b.weight - rate);
    float s = SmoothStep(b.weight);
    for (auto& [bone, rots] : b.bones)
      if (Transform* t = Resolve(bone, bone.name))
        t->setLocalRotation(Quaternion::Lerp(rots.first, rots.second, s));
  }
  if (!ikPass) return;

  // 2. The behaviours set this frame's goals.
  for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0;
  for (auto& h : hints_) h.weight = 0;
  // A behaviour's callback may destroy this animator or other behaviours, so both are held through
  // handles and tested again before use.
  Ref<Animator> self(this);
  std::vector<Ref<Behaviour>> behaviours;
  for (Behaviour* b : gameObject().GetComponents<Behaviour>()) behaviours.emplace_back(b);
  for (auto& rb : behaviours) {
    Behaviour* b = rb.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    engine().Guard(b, "OnAnimatorIK", [b] { b->OnAnimatorIK(0); });
    // The handle is tested first, since no member may be touched once the animator is gone.
    if (!self || !isActiveAndEnabled()) return;
  }

  // 3. Solve.
  SolveArm(0);
  SolveArm(1);
}

// The side indexes goals_ and hints_ directly, so both enums must number the left arm 0 and the
// right arm 1.
void Animator::SolveArm(int side) {
  const Goal& g = goals_[side];
  const Hint& h = hints_[side];
  // Comes before the bone checks, so a character without arm bones is reported only when a goal is
  // really in use.
  if (g.positionWeight <= 0 && g.rotationWeight <= 0) return;
  // Each arm's three bones in a row: upper arm, forearm, hand.
  const size_t first = 3 * static_cast<size_t>(side);
  // Uses the bones that Evaluate cached; one destroyed by a callback since then reads as null and
  // is caught below.
  TwoBoneIk::Chain chain{arm_[first].t.get(), arm_[first + 1].t.get(), arm_[first + 2].t.get()};
  if (!chain.upper || !chain.lower || !chain.end) {
    log::ErrorOnce(std::string("animator-bones:") + gameObject().name() + SideName(side),
                   "animator on '" + gameObject().name() + "': the " + SideName(side) +
                       " arm's IK needs bones named '" + arm_[first].name + "', '" +
                       arm_[first + 1].name + "' and '" + arm_[first + 2].name + "' below it");
    return;
  }
  if (!TwoBoneIk::Connected(chain)) {
    log::ErrorOnce(std::string("animator-chain:") + gameObject().name() + SideName(side),
                   "animator on '" + gameObject().name() + "': the " + SideName(side) +
                       " arm's bones must be nested: '" + arm_[first + 2].name + "' below '" +
                       arm_[first + 1].name + "' below '" + arm_[first].name + "'");
    return;
  }
  TwoBoneIk::Solve(chain, g.position, g.positionWeight, h.position, h.weight);
  // Must follow the solve, which turns the hand along with the arm above it and would spoil a
  // world rotation set earlier.
  if (g.rotationWeight > 0)
    chain.end->setRotation(Quaternion::Lerp(chain.end->rotation(), g.rotation, g.rotationWeight));
}

}  // namespace kb
