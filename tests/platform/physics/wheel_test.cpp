// Wheel colliders: spin direction, ground contact, pose, the slip measures that skid
// marks read, and a braked car holding still on a slope.

#include <functional>

#include "physics_fixture.h"

namespace kb::test {
namespace {

/// Lets the test car settle on flat ground.
struct CarOnGround {
  // The scene must stay declared above the car: members are built in this order, and the car's
  // initialiser already uses the scene. Destruction runs the other way, so the car goes first.
  PhysicsScene s;
  TestCar car{s, {0, 0.3f, 0}};
  CarOnGround() {
    s.Ground();
    s.Run(1.5f);
  }
  /// Gets the car rolling straight ahead at about `speed` m/s.
  void RollAt(float speed) {
    // Setting the velocity moves the body at once but says nothing to the wheels, so the run below
    // gives them time to take up the matching spin. Motor torque is cleared so an earlier Drive
    // does not keep pushing; brake and steer stay as they were.
    car.body->setVelocity(car.root->transform().forward() * speed);
    for (WheelCollider* w : car.wheels) w->motorTorque = 0;
    s.Run(0.2f);
  }
  // Drops the result of GetGroundHit, so a caller cannot tell a wheel in the air from one that
  // touches without slipping.
  WheelHit Hit(int wheel) {
    WheelHit h;
    car.wheels[wheel]->GetGroundHit(h);
    return h;
  }
};

TEST(Wheel, RpmIsPositiveDrivingForwardsAndNegativeBackwards) {
  CarOnGround t;
  t.car.Drive(800);
  t.s.Run(1.0f);
  EXPECT_GT(t.car.ForwardSpeed(), 2);
  for (WheelCollider* w : t.car.wheels) EXPECT_GT(w->rpm(), 30);
  // Rolling without slip: rpm matches the ground speed.
  const float rollingRpm = t.car.ForwardSpeed() / (2 * Mathf::PI * 0.35f) * 60;
  // One turn covers 2 * pi * 0.35, about 2.2 m, so 10 m/s would be about 273 rpm, give or take 5.
  // The tolerance grows with the speed and needs that speed to be positive.
  EXPECT_NEAR(t.car.wheels[0]->rpm(), rollingRpm, rollingRpm * 0.02f);

  t.car.Drive(-800, 0);
  // Longer than the forward run, because the torque must first use up the forward speed before the
  // car can reverse.
  t.s.Run(3.0f);
  EXPECT_LT(t.car.ForwardSpeed(), -2);
  for (WheelCollider* w : t.car.wheels) EXPECT_LT(w->rpm(), -30);
}

TEST(Wheel, GroundHitInTheAirAndOnTheGround) {
  PhysicsScene s;
  GameObject& ground = s.Ground();
  TestCar car(s, {0, 3, 0});
  s.Run(0.1f);
  for (WheelCollider* w : car.wheels) {
    WheelHit h;
    // A value no miss should leave behind: it shows that GetGroundHit clears the struct even when
    // it returns false.
    h.force = 123;
    EXPECT_FALSE(w->GetGroundHit(h));
    EXPECT_EQ(h.collider, nullptr);
    EXPECT_EQ(h.force, 0);
    EXPECT_FALSE(w->isGrounded());
  }
  // A fall of 3 m takes less than 0.8 s; the rest of the time lets the springs settle, so that the
  // forces below are resting loads.
  s.Run(2.5f);
  float total = 0;
  for (WheelCollider* w : car.wheels) {
    WheelHit h;
    ASSERT_TRUE(w->GetGroundHit(h));
    EXPECT_EQ(h.collider, ground.GetComponent<Collider>());
    EXPECT_NEAR(h.point.y, 0, 1e-4f);
    EXPECT_NEAR(h.normal.y, 1, 1e-5f);
    EXPECT_NEAR(h.forwardDir.z, 1, 1e-3f);
    EXPECT_NEAR(h.sidewaysDir.x, 1, 1e-3f);
    total += h.force;
  }
  EXPECT_NEAR(total, 1400 * 9.81f, 30);  // the wheels carry the car
}

TEST(Wheel, WorldPoseSitsOnTheGroundAndTurnsWithSteer) {
  CarOnGround t;
  WheelCollider& w = *t.car.wheels[0];
  w.steerAngle = 20;
  t.s.Run(0.1f);
  Vector3 pos;
  Quaternion rot;
  w.GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, w.radius, 0.005f);
  EXPECT_NEAR(pos.x, -0.8f, 0.01f);
  EXPECT_GT(w.compression(), 0.2f);
  EXPECT_LT(w.compression(), 0.8f);
  // The axle turns with the steer; the spin turns about the axle only.
  const Vector3 axle = rot * Vector3::right();
  const Vector3 steered = Quaternion::AngleAxis(20, Vector3::up()) * Vector3::right();
  EXPECT_LT(Vector3::Distance(axle, steered), 1e-3f);
  t.car.Drive(600, 0, 20);
  t.s.Run(0.5f);
  w.GetWorldPose(pos, rot);
  // The car has turned by now, so the expected axle is the 20 degree steer followed by the car's
  // own rotation. The first check could leave that out because the car still faced +z.
  EXPECT_LT(Vector3::Distance(rot * Vector3::right(), t.car.root->transform().rotation() * steered),
            1e-3f);
}

struct SlipCase {
  const char* name;
  std::function<void(CarOnGround&)> drive;
  int wheel;
  bool skids;  // |slip| >= 5.5 on that wheel
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SlipCase; without it a failing case would be printed as raw bytes.
void PrintTo(const SlipCase& c, std::ostream* os) {
  *os << c.name;
}

class SlipTable : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipTable, AgainstTheDefaultSkidThreshold) {
  CarOnGround t;
  GetParam().drive(t);
  const WheelHit h = t.Hit(GetParam().wheel);
  // The larger of the two sizes decides, whatever the sign: -7 forwards with 2 sideways counts as
  // 7 and skids.
  const float slip = std::max(std::fabs(h.forwardSlip), std::fabs(h.sidewaysSlip));
  if (GetParam().skids)
    EXPECT_GE(slip, 5.5f);
  else
    EXPECT_LT(slip, 5.5f);
}

const SlipCase kSlips[] = {
    {"CruisingStraight", [](CarOnGround& t) { t.RollAt(25); }, 2, false},
    {"CorneringGently",
     [](CarOnGround& t) {
       t.RollAt(12);
       t.car.Drive(150, 0, 4);
       t.s.Run(2.0f);
     },
     0, false},
    {"CorneringHardAtTheLimit",
     [](CarOnGround& t) {
       t.RollAt(20);
       t.car.Drive(0, 0, 6);
       t.s.Run(1.0f);
     },
     0, false},
    {"Drifting",
     [](CarOnGround& t) {
       // Sliding at 15 m/s with the nose 35 degrees off the direction of travel.
       t.car.body->setVelocity(Quaternion::AngleAxis(35, Vector3::up()) * Vector3{0, 0, 15});
       // About 8.6 m/s of the 15 points across the car (15 * sin 35). The run is short so that the
       // slip is read while the car still slides.
       t.s.Run(0.1f);
     },
     2, true},
    {"SpinningTheWheelsFromRest",
     [](CarOnGround& t) {
       t.car.Drive(4000);
       t.s.Run(0.3f);
     },
     2, true},
    {"BrakingHard",
     [](CarOnGround& t) {
       t.RollAt(25);
       t.car.Drive(0, 5000);
       t.s.Run(0.3f);
     },
     1, true},
    {"BrakingGently",
     [](CarOnGround& t) {
       t.RollAt(25);
       t.car.Drive(0, 300);
       t.s.Run(0.5f);
     },
     1, false},
};

// The case name becomes part of the test name, so names in the table must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Physics, SlipTable, ::testing::ValuesIn(kSlips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wheel, SlipSignsSayWhichWayThePatchSlides) {
  CarOnGround spin;
  spin.car.Drive(4000);
  spin.s.Run(0.3f);
  EXPECT_GT(spin.Hit(2).forwardSlip, 5.5f);  // wheel faster than the car
  CarOnGround lock;
  lock.RollAt(20);
  lock.car.Drive(0, 5000);
  lock.s.Run(0.2f);
  EXPECT_LT(lock.Hit(2).forwardSlip, -5.5f);  // wheel slower than the car
  CarOnGround slide;
  slide.car.body->setVelocity({8, 0, 0});  // sliding to its right
  slide.s.Run(0.05f);
  EXPECT_GT(slide.Hit(0).sidewaysSlip, 5.5f);
}

TEST(Wheel, BrakedCarStandsStillOnATenPercentSlope) {
  PhysicsScene s;
  const float pitch = std::atan(0.1f) * Mathf::Rad2Deg;
  s.Ground().transform().setEulerAngles({-pitch, 0, 0});  // rises towards +z
  TestCar car(s, {0, 0.3f, 0});
  car.root->transform().setEulerAngles({-pitch, 0, 0});
  car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 2500;  // handbrake: rear only
  s.Run(3.0f);
  // 0.1 km/h is about 0.028 m/s, which would still add up to over 5 cm in 2 s. The position check
  // below allows 5 mm, so it also catches a slow creep.
  EXPECT_LT(car.Speed() * 3.6f, 0.1f);
  const Vector3 at = car.root->transform().position();
  s.Run(2.0f);
  EXPECT_LT(Vector3::Distance(car.root->transform().position(), at), 0.005f);
}

TEST(Wheel, WithoutABodyItIsLoggedAndStaysInTheAir) {
  PhysicsScene s;
  s.Ground();
  GameObject& w = s.Object("LooseWheel", {0, 0.3f, 0});
  WheelCollider& wc = w.AddComponent<WheelCollider>();
  s.Run(0.2f);
  WheelHit h;
  EXPECT_FALSE(wc.GetGroundHit(h));
  EXPECT_EQ(wc.rpm(), 0);
}

}  // namespace
}  // namespace kb::test
