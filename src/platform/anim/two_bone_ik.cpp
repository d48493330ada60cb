/*
 * Bends a shoulder, elbow and hand chain by rotation alone. The goal is blended by its weight and
 * its distance limited to what the two bones can span; the hint then picks the side to bend
 * toward, and the law of cosines places the elbow. The upper joint is turned first and the lower
 * one second.
 */
#include "platform/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/transform.h"

namespace kb {

namespace {
constexpr float kEps = 1e-6f;

// A vector nearly parallel to up gives a cross product near zero, so right is used instead.
Vector3 AnyPerpendicular(const Vector3& u) {
  Vector3 p = Vector3::Cross(u, Vector3::up());
  if (p.sqrMagnitude() < 1e-8f) p = Vector3::Cross(u, Vector3::right());
  return p.normalized();
}
}  // namespace

bool TwoBoneIk::Connected(const Chain& c) {
  return c.upper && c.lower && c.end && c.lower != c.upper && c.end != c.lower &&
         c.lower->IsChildOf(*c.upper) && c.end->IsChildOf(*c.lower);
}

void TwoBoneIk::Solve(const Chain& c, const Vector3& goal, float positionWeight,
                      const Vector3& hint, float hintWeight) {
  positionWeight = Mathf::Clamp01(positionWeight);
  if (positionWeight <= 0 || !Connected(c)) return;
  const Vector3 a = c.upper->position();
  const Vector3 b = c.lower->position();
  const Vector3 e = c.end->position();
  const float l1 = (b - a).magnitude();
  const float l2 = (e - b).magnitude();
  if (l1 < kEps || l2 < kEps) return;

  const Vector3 target = Vector3::Lerp(e, goal, positionWeight);
  Vector3 toTarget = target - a;
  float dist = toTarget.magnitude();
  if (dist < kEps) return;  // a goal on the shoulder has no direction to reach in
  const Vector3 u = toTarget / dist;
  // Reachable distances run from a fully folded to a fully straight arm.
  const float reach = std::clamp(dist, std::fabs(l1 - l2), l1 + l2);

  // Bend plane: the side of the shoulder-goal line the (hinted) elbow lies on.
  Vector3 pole = Vector3::Lerp(b, hint, Mathf::Clamp01(hintWeight)) - a;
  // Taking out the part along u leaves the direction at right angles to the reach line.
  Vector3 side = pole - u * Vector3::Dot(pole, u);
  if (side.sqrMagnitude() < 1e-10f) {
    Vector3 elbow = b - a;
    side = elbow - u * Vector3::Dot(elbow, u);
  }
  side = side.sqrMagnitude() < 1e-10f ? AnyPerpendicular(u) : side.normalized();

  // Cosine of the shoulder angle: with both bones 1 long and a reach of 1 it is 0.5, or 60
  // degrees. Rounding can push it just past 1, hence the clamp.
  float cosA = (l1 * l1 + reach * reach - l2 * l2) / (2.0f * l1 * reach);
  cosA = std::clamp(cosA, -1.0f, 1.0f);
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  const Vector3 newElbow = a + (u * cosA + side * sinA) * l1;
  const Vector3 newEnd = a + u * reach;

  c.upper->setRotation(Quaternion::FromToRotation(b - a, newElbow - a) * c.upper->rotation());
  // Turning the upper joint has carried the elbow and hand along, so both are read again before
  // the forearm is turned.
  const Vector3 elbowNow = c.lower->position();
  const Vector3 endNow = c.end->position();
  c.lower->setRotation(Quaternion::FromToRotation(endNow - elbowNow, newEnd - elbowNow) *
                       c.lower->rotation());
}

}  // namespace kb
