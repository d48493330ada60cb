#pragma once
// The animation controller of a rigged model (the driver's arms): bool parameters that
// blend simple poses, and an inverse-kinematics pass for the hands and elbows.
//
// Each frame, after Update, for an active and enabled animator:
//   1. the arm bones go back to their rest rotations and every pose blend is applied;
//   2. all IK weights are reset to 0, then OnAnimatorIK(0) is called on each active and
//      enabled behaviour of this object, which sets the goals it wants this frame;
//   3. each arm with a goal weight above 0 is solved as a two-bone chain, and the hand
//      turned toward its goal rotation.
// Goals not set again in a frame therefore let go. Bones are found by object name among
// the animator's descendants.

#include <array>
#include <string>
#include <vector>

#include "platform/anim/avatar_ik.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace kb {

class AnimSystem;

/// Target local rotations for named bones.
struct AnimatorPose {
  std::vector<std::pair<std::string, Quaternion>> bones;
};

class Animator : public Component {
 public:
  ~Animator() override;
  const char* typeName() const override { return "Animator"; }

  /// Names of the arm bones the IK pass moves (objects under this one).
  std::string leftUpperArm = "LeftUpperArm";
  std::string leftForearm = "LeftForearm";
  std::string leftHand = "LeftHand";
  std::string rightUpperArm = "RightUpperArm";
  std::string rightForearm = "RightForearm";
  std::string rightHand = "RightHand";
  /// Whether behaviours get OnAnimatorIK and the arms are solved.
  bool ikPass = true;
  /// Multiplies the frame time of pose blends.
  float speed = 1.0f;

  /// Declares a bool parameter.
  void AddBool(const std::string& name, bool initial = false);
  /// While `parameter` is true the bones of `whenTrue` turn toward it, otherwise toward
  /// `whenFalse`, taking `blendSeconds` for a full change. Declares the parameter if new;
  /// the blend starts settled on the parameter's current value.
  void AddBoolBlend(const std::string& parameter, const AnimatorPose& whenFalse,
                    const AnimatorPose& whenTrue, float blendSeconds = 0.15f);
  /// Sets a declared parameter; an unknown name logs one warning and changes nothing.
  void SetBool(const std::string& name, bool value);
  /// A declared parameter's value; an unknown name reads false (one warning).
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;
  /// How far the blends of `parameter` stand toward its true pose, 0..1.
  float BlendWeight(const std::string& parameter) const;

  // IK goals, meant to be set from OnAnimatorIK. World space; weights 0..1.
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[int(goal)].position; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[int(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[int(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[int(goal)].rotationWeight; }
  Vector3 GetIKHintPosition(AvatarIKHint hint) const { return hints_[int(hint)].position; }
  float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints_[int(hint)].weight; }

  /// One frame of `dt` seconds (steps 1-3 above). The animation service calls it; tests
  /// may call it directly.
  void Evaluate(float dt);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AnimSystem;
  struct Param {
    std::string name;
    bool value = false;
  };
  struct Bone {
    std::string name;
    Ref<Transform> t;
    bool haveRest = false;
    Quaternion rest;
  };
  struct Blend {
    std::string parameter;
    float seconds = 0.15f;
    float weight = 0;  // 0 = whenFalse, 1 = whenTrue
    std::vector<std::pair<Bone, std::pair<Quaternion, Quaternion>>> bones;  // false, true
  };
  struct Goal {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  struct Hint {
    Vector3 position;
    float weight = 0;
  };
  const Param* FindParam(const std::string& name) const;
  Transform* Resolve(Bone& b, const std::string& name);
  void SolveArm(int side);

  std::vector<Param> params_;
  std::vector<Blend> blends_;
  std::array<Goal, 2> goals_{};
  std::array<Hint, 2> hints_{};
  std::array<Bone, 6> arm_{};  // left upper, fore, hand; right upper, fore, hand
  AnimSystem* system_ = nullptr;
};

}  // namespace kb
