// The engine's math conventions: rotations, interpolation and the text formats.
#include "platform/math/math.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

// The tolerance applies to each component, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotations, EulerRoundTripsThroughQuaternions) {
  const Vector3 angles[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {80, 270, 190}, {0, 180, 0}};
  for (auto& e : angles) {
    Quaternion q = Quaternion::Euler(e);
    // Angles are not compared directly, because different Euler triples can describe the same
    // rotation. The angles read back are turned into a quaternion again, and the rotations are
    // compared.
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    // q and -q are the same rotation, so a dot product of 1 or -1 means equal.
    EXPECT_NEAR(std::abs(Quaternion::Dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Rotations, ZThenXThenYOrder) {
  // Euler(x, y, z) == Y(y) * X(x) * Z(z): z is applied first.
  Quaternion e = Quaternion::Euler(30, 60, 90);
  // The rightmost factor acts on a vector first, so the product reads in reverse order of
  // application.
  Quaternion composed = Quaternion::AngleAxis(60, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(90, Vector3::forward());
  EXPECT_NEAR(std::abs(Quaternion::Dot(e, composed)), 1.0f, 1e-6f);
}

TEST(Rotations, LookRotationAndLeftHandedAxes) {
  ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  Quaternion q = Quaternion::LookRotation({1, 0, 0});
  ExpectNear(q * Vector3::forward(), {1, 0, 0});
  // Turning to look along x leaves up alone, so the rotation adds no roll.
  ExpectNear(q * Vector3::up(), {0, 1, 0});
  // A positive turn about up takes forward to the right.
  ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), {1, 0, 0});
}

TEST(Interpolation, ClampsAndTakesTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 15), 1);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, -5), 0);
  // The short way from 350 to 10 is +20, so halfway is 360; the result is not wrapped back to 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);  // through 0, not through 180
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  // A factor of 2 is clamped to 1 and gives b itself, a quarter turn; unclamped it would turn past
  // it.
  ExpectNear(Quaternion::Lerp(a, b, 2.0f) * Vector3::forward(), {1, 0, 0});
}

TEST(Interpolation, SmoothDampSettlesWithoutOvershoot) {
  float v = 0, x = 0, highest = 0;
  for (int i = 0; i < 600; ++i) {
    // v is passed by reference and carries the speed from one call to the next, so it must outlive
    // the loop. 600 steps make 10 s, long against the smoothing time of 0.3 s.
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(highest, 10.0f + 1e-4f);
}

TEST(TextFormats, TableOfCases) {
  // Whole numbers are written without a decimal point, while OneDecimal keeps its digit even for
  // 0.
  EXPECT_EQ(FloatToString(60), "60");
  EXPECT_EQ(FloatToString(72.5f), "72.5");
  EXPECT_EQ(FloatToString(0.1f), "0.1");
  EXPECT_EQ(FloatToString(-3.25f), "-3.25");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(42), "42");
  EXPECT_EQ(OneDecimal(12.34f), "12.3");
  EXPECT_EQ(OneDecimal(0), "0.0");
}

}  // namespace
}  // namespace kb
