// The car controller's own rules: reverse on the brake pedal, steering that eases in and
// narrows with speed, the driven axle, the figures it shows, and cars built wrongly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car_fixture.h"
#include "platform/runtime/log.h"
#include "support/log_capture.h"

namespace kb::test {
namespace {

// Drives the car backwards from rest with the brake alone, then holds the accelerator and follows
// the change from braking in reverse to pulling away in first gear. The braces fill the input in
// the order steer, throttle, brake, handbrake.
TEST(CarController, BrakeAtAStandstillReversesAndTheAcceleratorBrakesBackwards) {
  CarWorld w;
  w.Run(1);
  w.controller->input = {0, 0, 1, false};
  w.Run(3);
  EXPECT_EQ(w.controller->gear(), Gearbox::kReverse);
  EXPECT_LT(w.controller->forwardSpeed(), -2.0f);
  EXPECT_LT(w.position().z, -2.0f);
  // Forward speed is negative in reverse while the displayed speed stays positive, hence the minus
  // sign: -5 m/s should read 18 km/h.
  EXPECT_NEAR(w.controller->speedKmh(), -w.controller->forwardSpeed() * 3.6f, 0.2f)
      << "km/h reads the same backwards";
  EXPECT_LT(w.controller->rearLeft->rpm(), 0);

  w.controller->input = {0, 1, 0, false};  // the accelerator first brakes the car ...
  // Must be sampled before the next frame runs, because the time limit below is worked out from
  // the speed at which braking began.
  const float reversing = w.controller->forwardSpeed();
  bool stayedInReverse = true;
  const float engage = w.controller->settings.reverseEngageSpeed;
  // RunUntil calls the predicate before each frame, so the gear is checked at every step,
  // including the one where the speed rises past -engage. If that never happens it returns the
  // full 5 seconds.
  const float took = w.RunUntil(
      [&] {
        stayedInReverse = stayedInReverse && w.controller->gear() == Gearbox::kReverse;
        return w.controller->forwardSpeed() > -engage;
      },
      5);
  EXPECT_TRUE(stayedInReverse);
  // The reversing speed is negative, so -reversing / 5 is the time a stop at 5 m/s² would need:
  // from -4 m/s that is 0.8 s.
  EXPECT_LT(took, -reversing / 5) << "braking should take well over 5 m/s²";
  w.Run(2);  // ... then drives it forwards
  EXPECT_EQ(w.controller->gear(), 1);
  EXPECT_GT(w.controller->forwardSpeed(), 2.0f);
}

TEST(CarController, SteeringEasesInAndNarrowsWithSpeed) {
  CarWorld w;
  w.Run(1);
  const CarSettings& s = w.controller->settings;
  w.controller->input.steer = 1;
  w.Run(0.1f);  // five steps at 4 units per second
  EXPECT_NEAR(w.controller->steerInput(), 0.4f, 0.01f);
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(w.controller->steerInput(), 1);
  EXPECT_NEAR(w.controller->steerAngle(), s.lowSpeedSteerAngle, 0.5f);
  EXPECT_FLOAT_EQ(w.controller->frontLeft->steerAngle, w.controller->steerAngle());
  EXPECT_FLOAT_EQ(w.controller->rearLeft->steerAngle, 0);
  w.controller->input.steer = -1;  // back through the centre at the return speed
  w.Run(0.2f);
  EXPECT_NEAR(w.controller->steerInput(), 1 - 0.2f * s.steerReturnSpeed, 0.05f);

  // Replacing the whole input also sets steer back to 0, so the car gathers speed in a straight
  // line.
  w.controller->input = {0, 1, 0, false};
  // The returned time is ignored. If the car never gets to highSpeedSteerAt within 40 seconds, the
  // steering angle check below is what should catch it.
  w.RunUntil([&] { return w.controller->forwardSpeed() >= s.highSpeedSteerAt; }, 40);
  w.controller->input.steer = 1;
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(w.controller->steerInput(), 1);
  EXPECT_NEAR(w.controller->steerAngle(), s.highSpeedSteerAngle, 0.5f);
}

// Each case builds its own world, so no torque or speed carries over from the axle tested before.
// Comparing `motorTorque > 0` with a bool checks driven and undriven wheels alike.
TEST(CarController, DrivesTheChosenAxle) {
  struct Case {
    DrivenAxle axle;
    bool front, rear;
  };
  for (const Case& c : {Case{DrivenAxle::Front, true, false}, Case{DrivenAxle::Rear, false, true},
                        Case{DrivenAxle::All, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.axle));
    CarWorld w;
    w.controller->settings.drivenAxle = c.axle;
    w.Run(1);
    w.controller->input.throttle = 1;
    w.Run(2);
    EXPECT_EQ(w.controller->frontLeft->motorTorque > 0, c.front);
    EXPECT_EQ(w.controller->frontRight->motorTorque > 0, c.front);
    EXPECT_EQ(w.controller->rearLeft->motorTorque > 0, c.rear);
    EXPECT_EQ(w.controller->rearRight->motorTorque > 0, c.rear);
    EXPECT_GT(w.controller->speedKmh(), 20);
  }
}

TEST(CarController, AtRestItIdlesInFirstGear) {
  CarWorld w;
  w.Run(1);
  EXPECT_EQ(w.controller->gear(), 1);
  EXPECT_FLOAT_EQ(w.controller->rpm(), w.controller->settings.idleRpm);
  EXPECT_LT(w.controller->speedKmh(), 0.1f);
  EXPECT_FLOAT_EQ(w.controller->steerInput(), 0);
}

// The capture is declared before the world, so it is listening while the car is built and is
// destroyed after it. One error after 60 frames shows that the report isn't repeated, and the
// defaults are expected back in the settings themselves.
TEST(CarController, UnusableSettingsAreReportedOnceAndTheDefaultsDrive) {
  LogCapture log;
  CarWorld w;
  w.controller->settings.gearRatios.clear();
  w.Run(1);
  // An assertion rather than an expectation, since errors[0] is read next and would be out of
  // bounds on an empty list.
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("'Car'"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("forward gear"), std::string::npos) << log.errors[0];
  EXPECT_EQ(w.controller->settings.gearRatios.size(), CarSettings{}.gearRatios.size());
  w.controller->input.throttle = 1;
  w.Run(2);
  EXPECT_GT(w.controller->speedKmh(), 20);
}

TEST(CarController, SettingsProblemsNameTheField) {
  struct Case {
    void (*spoil)(CarSettings&);
    const char* mentions;
  };
  // Each entry spoils one field of otherwise default settings and gives text the message must
  // contain. Gear ratios are counted from 1 in the message, so index 2 is "gear ratio 3".
  const Case cases[] = {
      {[](CarSettings& s) {
         s.torqueCurve = TorqueCurve({{3000, 100}, {2000, 120}});
       },
       "rise"},
      {[](CarSettings& s) { s.gearRatios[2] = 0; }, "gear ratio 3"},
      {[](CarSettings& s) { s.finalDrive = NAN; }, "finalDrive"},
      {[](CarSettings& s) { s.downshiftRpm = 7000; }, "downshiftRpm"},
      {[](CarSettings& s) { s.frontBrakeBias = 1.5f; }, "frontBrakeBias"},
      {[](CarSettings& s) { s.airDrag = -1; }, "airDrag"},
  };
  EXPECT_EQ(CarSettings{}.Problem(), "");
  for (const Case& c : cases) {
    CarSettings s;
    c.spoil(s);
    EXPECT_NE(s.Problem().find(c.mentions), std::string::npos) << s.Problem();
  }
}

TEST(CarController, MissingBodyOrWheelsAreReportedNotACrash) {
  LogCapture log;
  CarWorld w;
  // Cleared before the first frame, so the controller never runs with all four wheels.
  w.controller->rearRight.reset();
  w.Run(0.5f);
  w.controller->input.throttle = 1;
  w.Run(1);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("rearRight"), std::string::npos);
  EXPECT_GT(w.controller->forwardSpeed(), 0.3f) << "drives on the wheels it has";

  GameObject& bare = w.engine.CreateObject("Bare");
  CarController& c = bare.AddComponent<CarController>();
  w.Run(0.5f);
  // The capture keeps the earlier wheel error, so the bare object's report is the second entry.
  // The first car is still running with its throttle held and must add nothing.
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[1].find("Rigidbody"), std::string::npos);
  EXPECT_EQ(c.rigidbody(), nullptr);
  EXPECT_FLOAT_EQ(c.speedKmh(), 0);
}

}  // namespace
}  // namespace kb::test
