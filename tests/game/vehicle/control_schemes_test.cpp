// The control-scheme switch and the cabin's steering wheel.
#include <gtest/gtest.h>

#include "game/vehicle/CarControls.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/packages/vehicle/car_fixture.h"
#include "platform/packages/vehicle/steering_settings.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/ui.h"

namespace kb::game {
namespace {

struct Switch {
  Engine engine;
  CarControls* controls = nullptr;
  GameObject *race = nullptr, *brake2 = nullptr;
  std::shared_ptr<Texture2D> tex = std::make_shared<Texture2D>(4, 4);
  std::shared_ptr<Sprite> buttons = std::make_shared<Sprite>(tex, "buttons"),
                          wheel = std::make_shared<Sprite>(tex, "wheel"),
                          tilt = std::make_shared<Sprite>(tex, "tilt");
  explicit Switch(bool fourSchemes) {
    SteeringSettings::tiltSteering = true;  // left over from an earlier scene
    auto& icon = engine.CreateObject("Icon").AddComponent<Image>();
    race = &engine.CreateObject("Race");
    brake2 = &engine.CreateObject("Brake2");
    brake2->SetActive(false);
    controls = &engine.CreateObject("CarControls").AddComponent<CarControls>();
    controls->autoRaceFeatureIntegrated = fourSchemes;
    controls->controlImage = Ref<Image>(icon);
    controls->raceButton = Ref<GameObject>(*race);
    controls->secondBreakButton = Ref<GameObject>(*brake2);
    controls->steering = buttons;
    controls->mobileTilt = wheel;
    controls->simpleuttons = tilt;
    engine.Tick(1 / 60.f);
  }
  ~Switch() { SteeringSettings::Reset(); }
  const Sprite* icon() const { return controls->controlImage->sprite.get(); }
};

TEST(CarControls, ThreeSchemesCycleAndNeverTouchTheButtons) {
  Switch s(false);
  EXPECT_FALSE(SteeringSettings::tiltSteering);  // every scene starts on buttons
  EXPECT_EQ(s.icon(), s.buttons.get());
  struct Step {
    int control;
    bool tilt, wheel;
    const Sprite* icon;
  } steps[] = {{1, false, true, s.wheel.get()},
               {2, true, false, s.tilt.get()},
               {0, false, false, s.buttons.get()},
               {1, false, true, s.wheel.get()}};
  for (auto& st : steps) {
    s.controls->changeControls();
    EXPECT_EQ(s.controls->currentControl, st.control);
    EXPECT_EQ(SteeringSettings::tiltSteering, st.tilt) << st.control;
    EXPECT_EQ(SteeringSettings::wheelSteering, st.wheel) << st.control;
    EXPECT_EQ(s.icon(), st.icon) << st.control;
    EXPECT_TRUE(s.race->activeSelf());
    EXPECT_FALSE(s.brake2->activeSelf());
  }
}

TEST(CarControls, FourthSchemeIsAutoRaceSteeringByTilt) {
  Switch s(true);
  for (int i = 0; i < 3; ++i) s.controls->changeControls();
  EXPECT_EQ(s.controls->currentControl, 3);
  EXPECT_TRUE(SteeringSettings::tiltSteering);
  EXPECT_EQ(s.icon(), s.tilt.get());
  EXPECT_FALSE(s.race->activeSelf());
  EXPECT_TRUE(s.brake2->activeSelf());
  EXPECT_TRUE(s.controls->isAutoRace);
  s.controls->changeControls();
  EXPECT_EQ(s.controls->currentControl, 0);
  EXPECT_FALSE(SteeringSettings::tiltSteering || SteeringSettings::wheelSteering);
  EXPECT_TRUE(s.race->activeSelf());
  EXPECT_FALSE(s.brake2->activeSelf());
}

TEST(SteeringWheelRotation, FullInputAtRestAims320DegreesAndSmooths) {
  test::CarWorld world;
  auto& wheelObj = world.engine.CreateObject("SteeringWheel", &world.car->transform());
  auto& turn = world.car->AddComponent<SteeringWheelRotation>();
  turn.steerWheel = Ref<Transform>(wheelObj.transform());
  turn.RB = Ref<Rigidbody>(*world.body);
  world.controller->input.steer = 1.0f;
  world.controller->input.handbrake = true;  // stay at rest: no wobble
  world.Run(0.5f);
  // The car's own steering input rises first; the wheel then follows exponentially at 1/s.
  float afterHalf = turn.steerWheelAngle;
  EXPECT_GT(afterHalf, 0.0f);
  world.Run(6.0f);
  EXPECT_NEAR(turn.steerWheelAngle, 320.0f, 320.0f * 0.01f);
  EXPECT_LT(std::fabs(turn.steerwheelOffset), 1.0f);
  // Stop following: the wheel keeps its angle.
  turn.controlled = false;
  world.controller->input.steer = -1.0f;
  world.Run(1.0f);
  EXPECT_NEAR(turn.steerWheelAngle, 320.0f, 320.0f * 0.01f);
}

// The wheel's range by speed (m/s, shown in km/h), its target of ten degrees of wheel per
// degree of range, and its turn about its own column (local Y) from the pose it rests in.
TEST(SteeringWheelRotation, RangeShrinksWithSpeedInMetresPerSecondAndTurnsAboutTheColumn) {
  test::CarWorld world;
  world.controller->input.steer = 1.0f;
  world.controller->input.handbrake = true;
  world.Run(1.0f);  // the car's own steering input reaches full lock
  ASSERT_NEAR(world.controller->steerInput(), 1.0f, 1e-3f);
  // The speed is measured on a body of its own, sliding in the air at a set velocity.
  auto& meter = world.engine.CreateObject("Meter");
  meter.transform().setPosition({0, 50, 0});
  auto& rb = meter.AddComponent<Rigidbody>();
  rb.setUseGravity(false);
  const Quaternion rest = Quaternion::Euler(-62, 0, 0);
  auto& wheelObj = world.engine.CreateObject("SteeringWheel", &world.car->transform());
  wheelObj.transform().setLocalRotation(rest);
  auto& turn = world.car->AddComponent<SteeringWheelRotation>();
  turn.steerWheel = Ref<Transform>(wheelObj.transform());
  turn.RB = Ref<Rigidbody>(rb);
  turn.steerWheelRotateFactor = 60;  // one frame reaches the target: no smoothing to wait for
  const struct {
    float metresPerSecond, range;
  } cases[] = {{0, 32}, {9, 25.8f}, {20, 32 - 31 * 20 / 45.0f}, {45, 1}, {60, 1}};
  for (const auto& c : cases) {
    for (int i = 0; i < 20; ++i) {
      rb.setVelocity({0, 0, c.metresPerSecond});
      world.Frame();
    }
    SCOPED_TRACE(c.metresPerSecond);
    EXPECT_NEAR(turn.speed, c.metresPerSecond * 3.6f, 0.05f) << "km/h";
    EXPECT_NEAR(turn.currentSteerAngle, c.range, 0.05f);
    EXPECT_NEAR(turn.steerWheelAngle, turn.steerwheelOffset + 10 * c.range, 0.5f);
    EXPECT_LE(std::fabs(turn.steerwheelOffset), 0.4f * turn.speed + 1e-3f);
    const Quaternion shown = wheelObj.transform().localRotation();
    const Quaternion expected = rest * Quaternion::Euler(0, turn.steerWheelAngle, 0);
    EXPECT_GT(std::fabs(Quaternion::Dot(shown, expected)), 0.9999f);
    // The column stays where it is; the rim turns round it.
    const Vector3 column = shown * Vector3::up(), restColumn = rest * Vector3::up();
    EXPECT_LT(Vector3::Distance(column, restColumn), 1e-3f);
  }
}

}  // namespace
}  // namespace kb::game
