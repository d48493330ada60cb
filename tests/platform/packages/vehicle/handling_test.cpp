// Handling of the default 1400 kg car on flat ground and on a slope: acceleration, top
// speed, braking, turning circle, holding still on the handbrake, staying planted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "car_fixture.h"

namespace kb::test {
namespace {

TEST(Handling, AcceleratesThroughTheGearsToItsTopSpeed) {
  CarWorld w;
  w.Run(1);  // settle on the springs
  w.controller->input.throttle = 1;
  std::vector<int> gears{w.controller->gear()};
  float maxRpm = 0;
  auto watch = [&] {
    if (w.controller->gear() != gears.back()) gears.push_back(w.controller->gear());
    maxRpm = std::max(maxRpm, w.controller->rpm());
  };
  const float to100 = w.RunUntil(
      [&] {
        watch();
        return w.speedKmh() >= 100;
      },
      30);
  std::printf("[handling] 0-100 km/h, s %40.2f   (8..12)\n", to100);
  EXPECT_GE(to100, 8.0f);
  EXPECT_LE(to100, 12.0f);

  for (int i = 0; i < 50 * 60; ++i) {
    w.Frame();
    watch();
  }
  const float before = w.speedKmh();
  w.Run(10);
  const float top = w.speedKmh();
  std::printf("[handling] top speed, km/h %37.2f   (170..220)\n", top);
  EXPECT_GE(top, 170.0f);
  EXPECT_LE(top, 220.0f);
  EXPECT_LT(top - before, 3.0f) << "still gaining speed after a minute";
  // Up one gear at a time, never past the limiter.
  for (size_t i = 1; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1);
  EXPECT_GE(gears.back(), 4);
  EXPECT_LE(maxRpm, w.controller->settings.revLimitRpm + 1);
}

TEST(Handling, FullBrakingFrom100StopsWithin45Metres) {
  CarWorld w;
  w.Run(1);
  w.controller->input.throttle = 1;
  w.RunUntil([&] { return w.speedKmh() >= 100; }, 30);
  w.controller->input = DriverInput{0, 0, 1, false};
  const Vector3 from = w.position();
  w.RunUntil([&] { return w.speedKmh() < 0.5f; }, 10);
  EXPECT_LT(w.speedKmh(), 0.5f);
  const float distance = Vector3::Distance(from, w.position());
  std::printf("[handling] braking 100 -> 0 km/h, m %28.2f   (<= 45)\n", distance);
  EXPECT_LE(distance, 45.0f);
  EXPECT_GT(Vector3::Dot(w.car->transform().forward(), Vector3::forward()), 0.99f)
      << "the car should stop straight";
}

TEST(Handling, FullLockAtWalkingSpeedTurnsATightCircle) {
  CarWorld w;
  w.Run(1);
  w.controller->input.steer = 1;
  Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (int i = 0; i < 40 * 60; ++i) {
    w.controller->input.throttle = w.speedKmh() < 5 ? 0.3f : 0.0f;  // hold about 5 km/h
    w.Frame();
    if (i < 10 * 60) continue;  // up to speed and on the circle
    const Vector3 p = w.position();
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  EXPECT_NEAR(w.speedKmh(), 5, 1.5f);
  const float rx = (hi.x - lo.x) / 2, rz = (hi.z - lo.z) / 2;
  EXPECT_LE(rx, 6.0f);
  EXPECT_LE(rz, 6.0f);
  EXPECT_NEAR(rx, rz, 0.3f) << "not a circle: the car did not keep turning";
  EXPECT_GT(rx, 2.0f);
  EXPECT_GT(lo.x, -1.0f) << "full lock to the right must turn right";
}

TEST(Handling, HandbrakeHoldsTheCarStill) {
  for (float slope : {0.0f, 0.1f}) {
    SCOPED_TRACE(slope);
    CarWorld w(slope);
    w.controller->input.handbrake = true;
    w.Run(2);
    const Vector3 parked = w.position();
    float fastest = 0;
    for (int i = 0; i < 2 * 60; ++i) {
      w.Frame();
      fastest = std::max(fastest, w.speedKmh());
    }
    EXPECT_LT(fastest, 0.1f);
    EXPECT_LT(Vector3::Distance(parked, w.position()), 0.01f) << "the car creeps";
  }
}

// A steady hard right turn at 150 km/h: the car stays on its wheels, the anti-roll bars
// keep the two front wheels' compressions closer together, downforce presses it down.
TEST(Handling, AntiRollAndDownforceKeepTheCarPlanted) {
  struct Run {
    float frontLean;  // compression of the outer front wheel minus the inner one
    float squat;      // mean compression
    float lowestUp;   // smallest up.y of the body during the turn
  };
  auto drive = [](float antiRoll, float downforce) {
    CarWorld w;
    w.controller->settings.antiRollFront = antiRoll;
    w.controller->settings.antiRollRear = antiRoll;
    w.controller->settings.downforce = downforce;
    w.Run(1);
    w.controller->input.throttle = 1;
    w.RunUntil([&] { return w.speedKmh() >= 150; }, 40);
    w.controller->input.steer = 1;
    Run r{0, 0, 1};
    for (int i = 0; i < 3 * 60; ++i) {
      w.Frame();
      r.lowestUp = std::min(r.lowestUp, w.car->transform().up().y);
    }
    const CarController& c = *w.controller;
    r.frontLean = c.frontLeft->compression() - c.frontRight->compression();
    r.squat = (c.frontLeft->compression() + c.frontRight->compression() +
               c.rearLeft->compression() + c.rearRight->compression()) /
              4;
    return r;
  };
  const CarSettings defaults;
  const Run planted = drive(defaults.antiRollFront, defaults.downforce);
  const Run noBars = drive(0, defaults.downforce);
  const Run noDownforce = drive(defaults.antiRollFront, 0);
  EXPECT_GT(planted.lowestUp, 0.95f);
  EXPECT_GT(noBars.frontLean, 0.0f) << "a right turn loads the left wheels";
  EXPECT_LT(planted.frontLean, noBars.frontLean * 0.8f);
  EXPECT_GT(planted.squat, noDownforce.squat);
}

}  // namespace
}  // namespace kb::test
