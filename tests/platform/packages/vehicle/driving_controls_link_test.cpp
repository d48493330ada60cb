// The on-screen pedals and arrows reach the car's controls through the link.
#include "platform/packages/vehicle/driving_controls_link.h"

#include <gtest/gtest.h>

#include "platform/input/input_state.h"
#include "platform/packages/vehicle/steering_settings.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"

namespace kb {
namespace {

// Wires touch input, the UI and the car's controls into one engine. Member order matters: `ui` is
// built from `engine`, so it must come after it, and it is destroyed before it. The services hold
// pointers to these members, so the engine is shut down while they are all still alive.
struct Screen {
  InputState input;
  Engine engine;
  UiSystem ui{engine};
  DrivingControls* widgets = nullptr;
  OnScreenControls* controls = nullptr;

  Screen() {
    engine.services().input = &input;
    engine.services().ui = &ui;
    engine.AddModule(&ui);
    SteeringSettings::Reset();
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    widgets = &DrivingControls::Build(engine, canvas);
    engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    auto& car = engine.CreateObject("CarControls");
    controls = &car.AddComponent<OnScreenControls>();
    car.AddComponent<DrivingControlsLink>();
    // Tests read button centres and shown states straight after construction, so one frame runs
    // first.
    Frame();
  }
  ~Screen() { engine.Shutdown(); }
  void Frame() {
    // Input advances before the tick, so components read this frame's touches rather than the last
    // frame's.
    input.BeginFrame(1 / 60.f);
    engine.Tick(1 / 60.f);
  }
  Vector2 centre(const Ref<HoldButton>& b) {
    return b->gameObject().GetComponent<RectTransform>()->screenCenter();
  }
};

TEST(DrivingControlsLink, HeldPedalsAndArrowsReachTheCar) {
  Screen s;
  // The two touches need different ids to count as two fingers held at once, and each release must
  // use the id of its press.
  s.input.TouchDown(1, s.centre(s.widgets->gasButton));
  s.input.TouchDown(2, s.centre(s.widgets->leftButton));
  // Two frames leave time for a touch to pass from the event system through the button and the
  // link to the controls.
  s.Frame();
  s.Frame();
  DriverInput in = s.controls->ToDriverInput(0.0f);
  EXPECT_FLOAT_EQ(in.throttle, 1.0f);
  EXPECT_FLOAT_EQ(in.steer, -1.0f);
  s.input.TouchUp(1, s.centre(s.widgets->gasButton));
  s.input.TouchUp(2, s.centre(s.widgets->leftButton));
  s.Frame();
  s.Frame();
  in = s.controls->ToDriverInput(0.0f);
  EXPECT_FLOAT_EQ(in.throttle, 0.0f);
  EXPECT_FLOAT_EQ(in.steer, 0.0f);
}

TEST(DrivingControlsLink, ArrowsOnlyForButtonsAndTheWheelOnlyForTheWheel) {
  Screen s;
  EXPECT_TRUE(s.widgets->arrowsShown());
  EXPECT_FALSE(s.widgets->wheelShown());
  const struct {
    const char* scheme;
    bool tilt, wheel;
    bool arrowsShown, wheelShown;
  } cases[] = {{"wheel", false, true, false, true},
               {"tilt", true, false, false, false},
               {"buttons", false, false, true, false}};
  for (const auto& c : cases) {
    SteeringSettings::tiltSteering = c.tilt;
    SteeringSettings::wheelSteering = c.wheel;
    s.Frame();
    EXPECT_EQ(s.widgets->arrowsShown(), c.arrowsShown) << c.scheme;
    EXPECT_EQ(s.widgets->wheelShown(), c.wheelShown) << c.scheme;
  }
  // The steering flags are static and outlive this Screen, whose destructor doesn't restore them.
  SteeringSettings::Reset();
}

TEST(DrivingControlsLink, TheSecondBrakeBrakesWhereTheAcceleratorWas) {
  Screen s;
  // Auto race: the accelerator hidden, the second brake in its place.
  s.widgets->gasButton->gameObject().SetActive(false);
  s.widgets->secondBrakeButton->gameObject().SetActive(true);
  // With the referenced button inactive the throttle reads 1 although nothing is touched. Holding
  // the brake must then bring it to 0, so the two never act together.
  s.controls->accelerateButton = Ref<GameObject>(s.widgets->gasButton->gameObject());
  s.Frame();
  DriverInput in = s.controls->ToDriverInput(0.0f);
  EXPECT_FLOAT_EQ(in.throttle, 1.0f) << "the car accelerates by itself";
  s.input.TouchDown(1, s.centre(s.widgets->secondBrakeButton));
  s.Frame();
  s.Frame();
  in = s.controls->ToDriverInput(0.0f);
  EXPECT_FLOAT_EQ(in.brake, 1.0f);
  EXPECT_FLOAT_EQ(in.throttle, 0.0f);
}

}  // namespace
}  // namespace kb
