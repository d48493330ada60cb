// The player's car held on its brakes while the game has the screen.
#include <gtest/gtest.h>

#include "game/vehicle/CarHold.h"
#include "platform/packages/vehicle/car_fixture.h"

namespace kb::game {
namespace {

// Puts a car in a world with a driving camera, driving controls and a hidden panel, all watched by
// a CarHold, and checks when the car is held on its brakes. The tests get the car moving, change
// one of the three objects, and measure the speed a few seconds later. The panel must start
// hidden, or the car would be held from the beginning.
struct HoldWorld : test::CarWorld {
  GameObject *camera, *controls, *panel;
  CarHold* hold;
  HoldWorld() {
    camera = &engine.CreateObject("Main Camera");
    controls = &engine.CreateObject("DrivingControls");
    panel = &engine.CreateObject("PausePanel");
    panel->SetActive(false);
    hold = &engine.CreateObject("CarHold").AddComponent<CarHold>();
    hold->drivingCamera = Ref<GameObject>(*camera);
    hold->drivingControls = Ref<GameObject>(*controls);
    hold->panels.emplace_back(*panel);
  }
  float speed() const { return body->velocity().magnitude(); }
};

TEST(CarHold, EachCauseStopsTheCarWithoutReverseAndLetsGoAfter) {
  struct Case {
    const char* cause;
    // A pointer to a member, because each row builds a new world and the object exists only there.
    GameObject* HoldWorld::*object;
    bool activeWhileHeld;
  } cases[] = {{"a panel shown", &HoldWorld::panel, true},
               {"a cutscene: the driving camera off", &HoldWorld::camera, false},
               {"the driving controls hidden", &HoldWorld::controls, false}};
  for (const Case& c : cases) {
    HoldWorld w;
    // Someone drives flat out with the wheel turned (the autopilot, a script).
    w.controller->input.throttle = 1;
    w.controller->input.steer = 0.6f;
    w.Run(3);
    // Without real speed first, the standstill checked below would prove nothing.
    ASSERT_GT(w.speed(), 8.0f) << c.cause;
    EXPECT_FALSE(w.controller->holdOnBrakes) << c.cause;

    (w.*c.object)->SetActive(c.activeWhileHeld);
    w.Run(4);
    EXPECT_TRUE(w.controller->holdOnBrakes) << c.cause;
    EXPECT_LT(w.speed(), 0.2f) << c.cause;
    EXPECT_NEAR(w.controller->steerInput(), 0.0f, 0.01f) << c.cause;
    // Standing on the brakes at rest selects no reverse: the car stays where it stopped.
    const Vector3 stopped = w.car->transform().position();
    w.Run(2);
    EXPECT_LT(Vector3::Distance(w.car->transform().position(), stopped), 0.05f) << c.cause;
    // The hold works beside the input and does not clear it, which is why the car drives on by
    // itself afterwards.
    EXPECT_EQ(w.controller->input.throttle, 1) << c.cause << ": the driver's input is kept";

    (w.*c.object)->SetActive(!c.activeWhileHeld);
    w.Run(2);
    EXPECT_FALSE(w.controller->holdOnBrakes) << c.cause;
    EXPECT_GT(w.speed(), 3.0f) << c.cause << ": drives on once the game hands it back";
  }
}

TEST(CarHold, ThePlayersOwnKeysAreHeldToo) {
  HoldWorld w;
  // Here the throttle comes from the keyboard, which stays pressed throughout the hold.
  w.controller->playerControlled = true;
  w.keys.KeyDown("Up");
  w.Run(2);
  ASSERT_GT(w.speed(), 5.0f);
  w.panel->SetActive(true);
  w.Run(4);
  EXPECT_LT(w.speed(), 0.2f);
}

}  // namespace
}  // namespace kb::game
