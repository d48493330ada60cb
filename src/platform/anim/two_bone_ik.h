#pragma once
// The two-bone arm solver: turns an upper arm and a forearm so that the hand reaches a
// goal, bending the elbow toward a hint. Out of reach, the arm stretches straight toward
// the goal.

#include "platform/math/math.h"

namespace kb {

class Transform;

class TwoBoneIk {
 public:
  /// The three joints; `lower` must be below `upper` and `end` below `lower`.
  struct Chain {
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* end = nullptr;
  };
  /// Moves the chain so that `end` lies `positionWeight` (0..1) of the way from where it is
  /// to `goal`. The bend plane goes through the shoulder, the goal and the elbow pulled
  /// `hintWeight` (0..1) of the way toward `hint`. Joint lengths never change.
  static void Solve(const Chain& chain, const Vector3& goal, float positionWeight,
                    const Vector3& hint, float hintWeight);
  /// True when the three joints are one chain (each below the one before).
  static bool Connected(const Chain& chain);
};

}  // namespace kb
