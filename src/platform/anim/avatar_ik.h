#pragma once
// The inverse-kinematics goals and hints an Animator solves: the two hands, pulled to a
// position and rotation, and the two elbows, pulled toward a hint point.

namespace kb {

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };
enum class AvatarIKHint { LeftElbow = 0, RightElbow = 1 };

}  // namespace kb
