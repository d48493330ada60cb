// Where the car's one driver input comes from: keys and sticks, the on-screen controls in
// each steering scheme, auto race, hidden controls, and drivers other than the player.
#include <gtest/gtest.h>

#include "car_fixture.h"

namespace kb::test {
namespace {

struct Screen {
  Engine engine;
  GameObject& hud = engine.CreateObject("MobileControls");
  OnScreenControls& controls = hud.AddComponent<OnScreenControls>();
  Screen() { SteeringSettings::Reset(); }
  ~Screen() { SteeringSettings::Reset(); }
};

void ExpectInput(const DriverInput& got, const DriverInput& want) {
  EXPECT_FLOAT_EQ(got.steer, want.steer);
  EXPECT_FLOAT_EQ(got.throttle, want.throttle);
  EXPECT_FLOAT_EQ(got.brake, want.brake);
  EXPECT_EQ(got.handbrake, want.handbrake);
}

TEST(DriverInputSources, KeysAndControllerButtons) {
  struct Case {
    const char* key;
    DriverInput want;  // after a second held (the key axes have reached full size)
  };
  const Case cases[] = {
      {"W", {0, 1, 0, false}},    {"Up", {0, 1, 0, false}},
      {"S", {0, 0, 1, false}},    {"Down", {0, 0, 1, false}},
      {"A", {-1, 0, 0, false}},   {"Left", {-1, 0, 0, false}},
      {"D", {1, 0, 0, false}},    {"Right", {1, 0, 0, false}},
      {"Space", {0, 0, 0, true}}, {"JoystickButton0", {0, 0, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    InputState keys;
    keys.KeyDown(c.key);
    for (int i = 0; i < 60; ++i) keys.BeginFrame(1 / 60.f);
    ExpectInput(ReadPlayerInput(&keys, nullptr), c.want);
  }
}

TEST(DriverInputSources, ControllerStickAndTriggersThroughTheAxes) {
  InputState keys;
  keys.SetAxis("Horizontal", -0.5f);
  keys.SetAxis("Vertical", -0.25f);
  keys.BeginFrame(1 / 60.f);
  ExpectInput(ReadPlayerInput(&keys, nullptr), {-0.5f, 0, 0.25f, false});
}

TEST(DriverInputSources, OnScreenSteeringFollowsThePackageWideScheme) {
  struct Case {
    const char* scheme;
    bool tilt, wheel;
    float want;  // steer with left held, the wheel widget at +0.4 and a tilt of 0.25 g
  };
  const Case cases[] = {
      {"buttons", false, false, -1.0f},
      {"steering wheel", false, true, 0.4f},
      {"tilt", true, false, 0.5f},  // full lock at 0.5 g
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    Screen s;
    SteeringSettings::tiltSteering = c.tilt;
    SteeringSettings::wheelSteering = c.wheel;
    s.controls.setLeft(true);
    s.controls.setWheelAngle(0.4f);
    s.controls.setTilt(0.25f);
    EXPECT_FLOAT_EQ(s.controls.ToDriverInput(0).steer, c.want);
  }
}

TEST(DriverInputSources, TiltWithoutAValueOfItsOwnReadsTheDevice) {
  Screen s;
  SteeringSettings::tiltSteering = true;
  InputState keys;
  keys.SetAcceleration({-1.0f, 0, -0.5f});  // tipped hard to the left
  keys.BeginFrame(1 / 60.f);
  EXPECT_FLOAT_EQ(ReadPlayerInput(&keys, &s.controls).steer, -1.0f);
}

TEST(DriverInputSources, ButtonsPedalsAndTheirMergeWithTheKeys) {
  Screen s;
  s.controls.setRight(true);
  s.controls.setGas(true);
  s.controls.setHandbrake(true);
  ExpectInput(s.controls.ToDriverInput(0), {1, 1, 0, true});
  s.controls.setLeft(true);  // both held: straight on
  EXPECT_FLOAT_EQ(s.controls.ToDriverInput(0).steer, 0);

  InputState keys;
  keys.KeyDown("S");
  keys.KeyDown("A");
  for (int i = 0; i < 60; ++i) keys.BeginFrame(1 / 60.f);
  s.controls.setLeft(false);
  s.controls.setHandbrake(false);
  s.controls.setWheelAngle(0);
  // Keys left and brake, screen right and gas: the larger steer (equal: the keys'), both pedals.
  ExpectInput(ReadPlayerInput(&keys, &s.controls), {-1, 1, 1, false});
}

TEST(DriverInputSources, AutoRaceAcceleratesUntilTheBrakeIsHeld) {
  Screen s;
  GameObject& gas = s.engine.CreateObject("RaceButton", &s.hud.transform());
  s.controls.accelerateButton = Ref<GameObject>(gas);
  EXPECT_FLOAT_EQ(s.controls.ToDriverInput(0).throttle, 0);
  gas.SetActive(false);  // the control scheme hides the accelerator
  EXPECT_FALSE(s.controls.accelerateVisible());
  ExpectInput(s.controls.ToDriverInput(0), {0, 1, 0, false});
  s.controls.setBrake(true);
  ExpectInput(s.controls.ToDriverInput(0), {0, 0, 1, false});
  // The brake key stops it as well: no throttle fighting the brake.
  s.controls.setBrake(false);
  InputState keys;
  keys.KeyDown("Down");
  keys.BeginFrame(0.5f);
  const DriverInput merged = ReadPlayerInput(&keys, &s.controls);
  EXPECT_FLOAT_EQ(merged.throttle, 0);
  EXPECT_GT(merged.brake, 0);

  Screen plain;  // no button object: the flag decides
  plain.controls.setAccelerateVisible(false);
  EXPECT_FLOAT_EQ(plain.controls.ToDriverInput(0).throttle, 1);
}

TEST(DriverInputSources, HiddenControlsGiveNothingAndLetGo) {
  Screen s;
  s.controls.setGas(true);
  s.controls.setRight(true);
  s.controls.setWheelAngle(0.7f);
  s.hud.SetActive(false);
  ExpectInput(s.controls.ToDriverInput(0), {});
  s.hud.SetActive(true);
  EXPECT_FALSE(s.controls.gas());
  EXPECT_FALSE(s.controls.right());
  EXPECT_FLOAT_EQ(s.controls.wheelAngle(), 0);
}

TEST(DriverInputSources, ThePlayersCarReadsItsControlsAndOtherDriversWriteTheInput) {
  CarWorld w(0, /*playerControlled=*/true);
  GameObject& hud = w.engine.CreateObject("MobileControls");
  OnScreenControls& screen = hud.AddComponent<OnScreenControls>();
  screen.setGas(true);
  w.keys.KeyDown("D");
  w.Run(1);
  EXPECT_EQ(w.controller->onScreenControls.get(), &screen) << "found in the scene";
  ExpectInput(w.controller->input, {1, 1, 0, false});
  EXPECT_GT(w.controller->forwardSpeed(), 1);

  CarWorld bot(0, /*playerControlled=*/false);
  bot.keys.KeyDown("S");
  bot.controller->input = {-0.5f, 0.7f, 0, false};
  bot.Run(1);
  ExpectInput(bot.controller->input, {-0.5f, 0.7f, 0, false});
  EXPECT_GT(bot.controller->forwardSpeed(), 1);
}

TEST(DriverInputSources, OutOfRangeValuesAreClamped) {
  ExpectInput(DriverInput{3, -1, 2, true}.Clamped(), {1, 0, 1, true});
  ExpectInput(DriverInput{NAN, NAN, NAN, false}.Clamped(), {});
  Screen s;
  s.controls.setWheelAngle(-4);
  EXPECT_FLOAT_EQ(s.controls.wheelAngle(), -1);
}

}  // namespace
}  // namespace kb::test
