// The handling a player feels, on the default 1400 kg car on flat ground: how quickly it
// slows when the accelerator is let go, how a full handbrake stops it, how it rests, how the
// keyboard steers it and how it takes a city junction. Each test prints its figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "car_fixture.h"

namespace kb::test {
namespace {

void Figure(const char* name, float value, const char* bounds) {
  std::printf("[handling] %-44s %8.2f   (%s)\n", name, value, bounds);
}

float Heading(const CarWorld& w) {
  const Vector3 f = w.car->transform().forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

void SpeedUpTo(CarWorld& w, float kmh) {
  w.controller->input = {0, 1, 0, false};
  w.RunUntil([&] { return w.speedKmh() >= kmh; }, 30);
  w.controller->input = {};
}

TEST(HandlingFigures, LettingGoAt60SlowsTheCarBelow20Within6Seconds) {
  CarWorld w;
  w.Run(1);
  SpeedUpTo(w, 60);
  float worstSlip = 0, worstRim = 0;
  const float took = w.RunUntil(
      [&] {
        // The drag slows the car through its rolling tyres: no wheel locks or slides.
        for (WheelCollider* wc : {w.controller->frontLeft.get(), w.controller->frontRight.get(),
                                  w.controller->rearLeft.get(), w.controller->rearRight.get()}) {
          WheelHit hit;
          if (!wc->GetGroundHit(hit)) continue;
          worstSlip = std::max(worstSlip, std::fabs(hit.forwardSlip));
          const float rim = wc->rpm() * 2 * Mathf::PI / 60 * wc->radius;
          worstRim = std::max(worstRim, std::fabs(rim - w.controller->forwardSpeed()));
        }
        return w.speedKmh() < 20;
      },
      30);
  Figure("lift-off 60 -> 20 km/h, s", took, "<= 6");
  EXPECT_LT(worstSlip, 0.5f);
  EXPECT_LT(worstRim, 0.5f) << "the wheels should keep turning with the road";
  EXPECT_LE(took, 6.0f);
  const float stopped = w.RunUntil([&] { return w.speedKmh() < 0.1f; }, 30);
  Figure("then to a standstill, s", stopped, "comes to rest");
  EXPECT_LT(stopped, 15.0f) << "the car is still rolling long after the driver let go";
}

TEST(HandlingFigures, FullHandbrakeAt50WithTheWheelStraightStopsWithoutSpinning) {
  CarWorld w;
  w.Run(1);
  SpeedUpTo(w, 50);
  const float before = Heading(w);
  // A real road is never quite even: the car starts to yaw a little as the rear locks.
  w.body->setAngularVelocity({0, 0.2f, 0});
  w.controller->input.handbrake = true;
  float turned = 0;
  const float took = w.RunUntil(
      [&] {
        turned = std::max(turned, std::fabs(Mathf::DeltaAngle(before, Heading(w))));
        return w.speedKmh() < 0.5f;
      },
      20);
  Figure("handbrake at 50 km/h: turn before stop, deg", turned, "<= 45");
  Figure("handbrake at 50 km/h: time to stop, s", took, "stops");
  EXPECT_LE(turned, 45.0f);
  EXPECT_LT(took, 8.0f) << "the handbrake should stop the car";
}

TEST(HandlingFigures, TurnsAtFullLockWithinSixMetresAt10) {
  CarWorld w;
  w.Run(1);
  w.controller->input.steer = 1;
  Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (int i = 0; i < 30 * 60; ++i) {
    w.controller->input.throttle = w.speedKmh() < 10 ? 0.4f : 0.0f;  // hold about 10 km/h
    w.Frame();
    if (i < 10 * 60) continue;  // up to speed and on the circle
    const Vector3 p = w.car->transform().TransformPoint(w.body->centerOfMass());
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  const float r = std::max(hi.x - lo.x, hi.z - lo.z) / 2;
  Figure("turn radius at full lock, 10 km/h, m", r, "<= 6");
  EXPECT_NEAR(w.speedKmh(), 10, 2.0f);
  EXPECT_LE(r, 6.0f);
  EXPECT_GT(r, 2.0f);
}

// Parked with no pedal and no handbrake, the car stays where it stopped.
TEST(HandlingFigures, RestsWithoutCreepingOnFlatGroundAndOnASlope) {
  for (float slope : {0.0f, 0.1f}) {
    SCOPED_TRACE(slope);
    CarWorld w(slope);
    w.Run(2);
    const Vector3 parked = w.position();
    w.Run(5);
    const float moved = Vector3::Distance(parked, w.position());
    Figure(slope > 0 ? "creep at rest on a 10 % slope in 5 s, m" : "creep at rest, flat, in 5 s, m",
           moved, "< 0.01");
    EXPECT_LT(moved, 0.01f);
  }
}

// The lock the front wheels may reach narrows with speed, so a key held at speed does not
// throw the car across the road.
TEST(HandlingFigures, FrontWheelLockFallsWithSpeed) {
  const CarSettings s;
  const struct {
    float kmh, lo, hi;
  } cases[] = {{0, 34, 36}, {20, 34, 36}, {60, 18, 28}, {120, 8, 12}, {200, 4, 10}};
  for (const auto& c : cases) {
    const float lock = s.SteerLock(c.kmh / 3.6f);
    std::printf("[handling] front-wheel lock at %3.0f km/h, deg          %8.2f   (%g..%g)\n", c.kmh,
                lock, c.lo, c.hi);
    EXPECT_GE(lock, c.lo) << c.kmh;
    EXPECT_LE(lock, c.hi) << c.kmh;
  }
  // The car applies it: at 120 km/h a full right turn asks for no more than that lock.
  CarWorld w;
  w.Run(1);
  SpeedUpTo(w, 120);
  w.controller->input = {1, 0.5f, 0, false};
  w.Run(0.5f);
  EXPECT_NEAR(w.controller->steerAngle(), s.SteerLock(w.controller->forwardSpeed()), 0.5f);
  EXPECT_LT(w.controller->steerAngle(), 13.0f);
}

// The arrow keys and the on-screen arrows steer by ramping in and out, never a jump to full
// lock and back.
TEST(HandlingFigures, KeyboardAndButtonSteeringRampInAndOut) {
  for (bool buttons : {false, true}) {
    SCOPED_TRACE(buttons ? "buttons" : "keyboard");
    CarWorld w(0, /*playerControlled=*/true);
    OnScreenControls& screen = w.engine.CreateObject("Controls").AddComponent<OnScreenControls>();
    auto hold = [&](bool on) {
      if (buttons)
        screen.setRight(on);
      else if (on)
        w.keys.KeyDown("Right");
      else
        w.keys.KeyUp("Right");
    };
    w.Run(1);
    hold(true);
    w.Run(0.1f);
    const float early = w.controller->steerInput();
    const float full = 0.1f + w.RunUntil([&] { return w.controller->steerInput() >= 0.999f; }, 3);
    Figure(buttons ? "buttons: full lock reached after, s" : "keyboard: full lock reached after, s",
           full, "0.2..0.6");
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.5f);
    EXPECT_GE(full, 0.2f);
    EXPECT_LE(full, 0.6f);
    hold(false);
    w.Run(0.05f);
    EXPECT_GT(w.controller->steerInput(), 0.6f) << "letting go should ease back, not snap";
    const float back = 0.05f + w.RunUntil([&] { return w.controller->steerInput() <= 0; }, 3);
    Figure(buttons ? "buttons: back to centre after, s" : "keyboard: back to centre after, s", back,
           "0.1..0.6");
    EXPECT_GE(back, 0.1f);
    EXPECT_LE(back, 0.6f);
  }
}

// A crossing of two 10 m streets with 0.15 m pavements on its four corners. The player
// comes up the right lane at 40 km/h on the arrow keys, lifts off and holds Right from 5 m
// before the junction until the car points along the cross street, then lets go: no wheel
// touches a pavement.
TEST(HandlingFigures, TakesAJunctionAt40OnTheArrowKeysWithoutTouchingTheKerb) {
  CarWorld w(0, /*playerControlled=*/true);
  const float half = 5, kerb = 0.15f;
  std::vector<Collider*> pavements;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      GameObject& p = w.engine.CreateObject("Pavement");
      p.transform().setPosition({sx * (half + 50), kerb / 2, 60 + sz * (half + 50)});
      BoxCollider& box = p.AddComponent<BoxCollider>();
      box.setSize({100, kerb, 100});
      pavements.push_back(&box);
    }
  w.car->transform().setPosition({2.5f, 0.15f, 0});
  w.Run(1);
  bool touched = false;
  auto watch = [&] {
    for (WheelCollider* wc : {w.controller->frontLeft.get(), w.controller->frontRight.get(),
                              w.controller->rearLeft.get(), w.controller->rearRight.get()}) {
      WheelHit hit;
      if (wc->GetGroundHit(hit) &&
          std::find(pavements.begin(), pavements.end(), hit.collider) != pavements.end())
        touched = true;
    }
  };
  auto cruise = [&](float kmh) {  // tap the accelerator as a player holds a speed
    if (w.speedKmh() < kmh - 1)
      w.keys.KeyDown("Up");
    else if (w.speedKmh() > kmh + 1)
      w.keys.KeyUp("Up");
  };
  // Up the right lane to the junction (its near edge at z = 55).
  w.RunUntil(
      [&] {
        cruise(40);
        watch();
        return w.position().z > 55 - half;
      },
      20);
  const float entry = w.speedKmh();
  w.keys.KeyUp("Up");
  w.keys.KeyDown("Right");
  w.RunUntil(
      [&] {
        watch();
        return Heading(w) > 80;
      },
      5);
  w.keys.KeyUp("Right");
  w.RunUntil(
      [&] {
        cruise(30);
        watch();
        return w.position().x > 20;
      },
      6);
  const float heading = Heading(w);
  Figure("junction: speed at the turn-in, km/h", entry, "about 40");
  Figure("junction: heading after the turn, deg", heading, "about 90");
  Figure("junction: lane position after, z", w.position().z - 60, "-5..5");
  EXPECT_GT(entry, 36.0f);
  EXPECT_FALSE(touched) << "a wheel went onto the pavement";
  EXPECT_NEAR(heading, 90, 15);
  EXPECT_GT(w.position().x, 20);
  EXPECT_NEAR(w.position().z, 60, half - 1);
}

// Brushing a 0.15 m pavement edge at a shallow angle, or crossing it, nudges the car up: it
// stays on its wheels, barely tilts and never leaves the ground.
TEST(HandlingFigures, AKerbNudgesTheCarAndNeverLaunchesIt) {
  const struct { float angle, kmh; } cases[] = {{8, 40}, {20, 40}, {45, 20}, {45, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    CarWorld w;
    GameObject& p = w.engine.CreateObject("Pavement");
    p.transform().setPosition({55, 0.075f, 0});
    p.AddComponent<BoxCollider>().setSize({100, 0.15f, 400});
    w.car->transform().SetPositionAndRotation({0, 0.15f, -40}, Quaternion::Euler(0, c.angle, 0));
    w.Run(1);
    SpeedUpTo(w, c.kmh);
    w.controller->input.throttle = 0.3f;
    float rise = 0, tilt = 0;
    int fewestGrounded = 4;
    for (int i = 0; i < 4 * 60; ++i) {
      w.Frame();
      rise = std::max(rise, w.body->velocity().y);
      tilt = std::max(tilt, Vector3::Angle(w.car->transform().up(), Vector3::up()));
      int grounded = 0;
      for (WheelCollider* wc : {w.controller->frontLeft.get(), w.controller->frontRight.get(),
                                w.controller->rearLeft.get(), w.controller->rearRight.get()})
        grounded += wc->isGrounded() ? 1 : 0;
      fewestGrounded = std::min(fewestGrounded, grounded);
    }
    EXPECT_GT(w.position().x, 6) << "the car should have met the kerb";
    EXPECT_LT(rise, 0.6f) << "launched";
    EXPECT_LT(tilt, 8.0f) << "one side up on the pavement alone leans it 5.5 deg";
    EXPECT_GE(fewestGrounded, 3);
  }
}

}  // namespace
}  // namespace kb::test
