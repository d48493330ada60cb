/*
 * Implements the scalar, vector, rotation and matrix arithmetic, plus a few number-to-text
 * helpers. Public angles are in degrees and become radians only around the trigonometric calls.
 * Matrices are stored as m[column][row] with the translation in m[3] and act on column vectors, so
 * in A * B the right-hand factor applies first; quaternion products follow the same order. Larger
 * operations are built from smaller ones: Euler from AngleAxis, RotateTowards from Angle and
 * Slerp, View from TRS and inverse.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kb {

namespace Mathf {
// floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330. The
// clamp catches rounding that lands just outside the range. The length must be positive.
float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  // Folds a sawtooth of twice the length into a triangle: PingPong(5, 3) repeats to 5 within 6,
  // then gives 3 - |5 - 3| = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // Gives the short way round, above -180 and up to 180: from 350 to 10 the difference -340 wraps
  // to 20, and from 10 to 350 it wraps to 340 and becomes -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) {
  float d = DeltaAngle(a, b);
  // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
  return a + d * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself once it is within reach prevents overshoot and leaves no rounding
  // remainder.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Keeps the division for omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling exp; at x = 1 it gives 1 / 2.715, about 0.368.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by limiting the distance the spring sees: maxSpeed 10 with smoothTime 0.5 allows
  // at most 5 units. The target is moved to match, while original keeps the real goal for the
  // overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step has reached or passed the goal from the side it started on. The output then
  // snaps to the goal and the velocity becomes 0, so it does not swing back.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
  }
  return out;
}
}  // namespace Mathf

Vector3 Vector3::Project(const Vector3& v, const Vector3& n) {
  float d = Dot(n, n);
  // Dividing by the squared length means n need not be a unit vector: (3, 4, 0) on (2, 0, 0) gives
  // 6 / 4 = 1.5 times n, or (3, 0, 0). A normal too short to have a direction returns early.
  if (d < Mathf::Epsilon) return {};
  return n * (Dot(v, n) / d);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& n) {
  return v - Project(v, n);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // The separate zero test matters for a negative maxDelta, where equal points would otherwise
  // reach a division by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime) {
  // Each axis is damped independently, and the caller must keep velocity between calls because it
  // carries the motion over.
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  // This shortcut holds only for a unit quaternion, and nothing here normalizes it.
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < Mathf::Epsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
  Vector3 n = axis.normalized();
  // A quaternion holds half the angle: a 90 degree turn stores the sine and cosine of 45 degrees,
  // about 0.707 each.
  float h = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first, so the turn goes z, then x, then y. eulerAngles takes
  // rotations apart in this same order, so the two must change together.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
         AngleAxis(zDeg, Vector3::forward());
}

static float wrap360(float a) {
  // fmod keeps the sign, so -30 needs 360 added to become 330. Results within 0.0001 of a full
  // turn become 0, so rounding noise just below zero doesn't show as nearly 360.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Rotation matrix elements needed for the y * x * z decomposition.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // For this order -m12 is the sine of the x angle; the clamp keeps rounding from feeding asin a
  // value outside its domain.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Within about a quarter degree of x = ±90, y and z turn about the same line and can't be told
  // apart. The other branch puts the whole turn into y and sets z to 0.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {wrap360(ex * Mathf::Rad2Deg), wrap360(ey * Mathf::Rad2Deg), wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  // A forward vector with no length has no direction to look in, so the result is no rotation.
  if (f.sqrMagnitude() < Mathf::Epsilon) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // The fallback crosses f with an axis that is not close to it, so the product cannot vanish.
  // Looking straight up, the first cross gives +Z and the second gives +X as right.
  if (r.sqrMagnitude() < 1e-10f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
    r = Vector3::Cross(f, r);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component known to be large, because the others are divided by
  // s. A half turn about y has diagonal (-1, 1, -1) and trace -1, so the third branch runs with s
  // = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // For opposite vectors the cross product and 1 + d both approach zero, leaving nothing to
  // normalize. Any perpendicular axis serves for the half turn; up replaces right when a lies
  // along right.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which is in proportion to the
  // sine and cosine of the half angle. Normalizing is therefore enough, with no trigonometry.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; min keeps acos in
  // its domain.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Angles below roughly 0.16 degrees come back as exactly 0, which RotateTowards relies on in its
  // equality test.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // Flipping b when the dot product is negative blends along the shorter arc.
  float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
  return Quaternion{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                    a.w + (b.w * s - a.w) * t}
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  Quaternion bb = b;
  if (d < 0) {
    d = -d;
    bb = {-b.x, -b.y, -b.z, -b.w};
  }
  // Below about 3.6 degrees of rotation sin(th) gets small enough to harm the divisions, and a
  // normalized straight blend is practically the same.
  if (d > 0.9995f) return Lerp(a, bb, t);
  float th = std::acos(d);
  float s0 = std::sin((1 - t) * th) / std::sin(th), s1 = std::sin(t * th) / std::sin(th);
  return Quaternion{a.x * s0 + bb.x * s1, a.y * s0 + bb.y * s1, a.z * s0 + bb.z * s1,
                    a.w * s0 + bb.w * s1}
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and finishes exactly on the target.
  if (angle == 0.0f) return to;
  // The step is a share of the remaining angle: 30 of 90 degrees gives t = 1/3, and min stops it
  // at the target.
  return Slerp(from, to, std::min(1.0f, maxDeg / angle));
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4x4 o;
  // Each column is a scaled axis after rotation, so points are scaled, then rotated, then moved.
  // Without rotation, x = 1 with scale 2 and offset 5 ends at 7.
  Vector3 cx = r * Vector3{s.x, 0, 0};
  Vector3 cy = r * Vector3{0, s.y, 0};
  Vector3 cz = r * Vector3{0, 0, s.z};
  o.m[0][0] = cx.x;
  o.m[0][1] = cx.y;
  o.m[0][2] = cx.z;
  o.m[0][3] = 0;
  o.m[1][0] = cy.x;
  o.m[1][1] = cy.y;
  o.m[1][2] = cy.z;
  o.m[1][3] = 0;
  o.m[2][0] = cz.x;
  o.m[2][1] = cz.y;
  o.m[2][2] = cz.z;
  o.m[2][3] = 0;
  o.m[3][0] = t.x;
  o.m[3][1] = t.y;
  o.m[3][2] = t.z;
  o.m[3][3] = 1;
  return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4x4 o;
  float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // Clears the diagonal too: m[3][3] has to be 0 so that clip w is the view depth alone.
  for (auto& col : o.m)
    for (float& v : col) v = 0;
  o.m[0][0] = c / aspect;
  o.m[1][1] = c;
  // View space looks down +Z; map z in [n, f] to clip depth [-1, 1].
  o.m[2][2] = (f + n) / (f - n);
  // Copies z into w for the perspective divide. At z = n the depth row gives -n, and -n / n = -1;
  // at z = f it gives f / f = 1.
  o.m[2][3] = 1.0f;
  o.m[3][2] = -2.0f * f * n / (f - n);
  return o;
}

Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 o;
  // Only the scale and offset entries are set, so the others keep the values of a default matrix.
  // With l = 0 and r = 800, x = 0 maps to -1 and x = 800 to 1.
  o.m[0][0] = 2.0f / (r - l);
  o.m[1][1] = 2.0f / (t - b);
  o.m[2][2] = 2.0f / (f - n);
  o.m[3][0] = -(r + l) / (r - l);
  o.m[3][1] = -(t + b) / (t - b);
  o.m[3][2] = -(f + n) / (f - n);
  return o;
}

Matrix4x4 Matrix4x4::View(const Vector3& pos, const Quaternion& rot) {
  // The view matrix undoes the camera's own placement, bringing world points into its space.
  return TRS(pos, rot, Vector3::one()).inverse();
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Column c of the result is this matrix applied to column c of o.
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
  float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
  float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the undivided
  // values are returned.
  if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  // Leaves out column 3 and the divide, so directions turn and scale but are not moved.
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Views the matrix as 16 floats, with a[4 * column + row]. The cofactor formulas work for either
  // storage order, because transposing a matrix transposes its inverse in the same way.
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four finished cofactors to expand the determinant along a[0] to a[3].
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A singular matrix, such as one with a zero scale, yields a default matrix with no error
  // signal. The limit is tiny because determinants shrink with the cube of scale: 0.001 on each
  // axis already gives 1e-9.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  float* o = &r.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * det;
  return r;
}

std::string FloatToString(float v) {
  char buf[64];
  // Writes the shortest text that reads back as the same float, whatever the locale. to_chars adds
  // no terminator, so the string's length comes from res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string TwoDigits(int v) {
  char buf[32];
  // Two is a minimum width: 5 becomes "05", while 123 stays "123".
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string OneDecimal(float v) {
  char buf[64];
  // Keeps the decimal for whole numbers, so 3 becomes "3.0"; unlike FloatToString, the separator
  // follows the C locale.
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace kb
