// The showroom camera: the pitch clamp, the slow turn by itself once left alone, and which
// inputs count as a drag, a zoom or idle.
#include <gtest/gtest.h>

#include "game/garage/CameraRotate.h"
#include "garage_fixture.h"

namespace kb::game {
namespace {

using test::GarageWorld;

// One turn of 360 is added or taken off at most once, and only beyond a full turn. So 370 becomes
// 10, but 200 is not wrapped and clamps to 80; -730 becomes -370 and clamps to -80.
TEST(CameraRotate, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, want;
  } cases[] = {{-370, -10}, {370, 10}, {200, 80}, {-200, -80}, {45, 45}, {-730, -80}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, -80, 80), c.want) << c.angle;
}

// A camera with its target at the origin, already stepped by one frame, so the tests begin with
// the orbit started.
struct Orbit {
  explicit Orbit(GarageWorld& g) : g(g) {
    auto& target = g.Plain("Target");
    // Filled in before the camera is first enabled, as scene data is.
    auto& cam = g.Plain("Camera", false);
    // The starting angles are taken from this rotation: the Euler x of 10 becomes the pitch yDeg,
    // the y of 30 the yaw xDeg.
    cam.transform().setRotation(Quaternion::Euler(10, 30, 0));
    orbit = &cam.AddComponent<CameraRotate>();
    orbit->targetObject = Ref<Transform>(target.transform());
    cam.SetActive(true);
    g.Step();
  }
  GarageWorld& g;
  CameraRotate* orbit;
};

TEST(CameraRotate, StartsFromTheCameraAndPlacesItOnTheSphere) {
  GarageWorld g;
  Orbit o(g);
  EXPECT_NEAR(o.orbit->xDeg, 30, 1e-3);
  EXPECT_NEAR(o.orbit->yDeg, 10, 1e-3);
  // Going five metres forward from the camera must end at the target, which stands at the origin,
  // so the sum's length is the error.
  const Vector3 back = o.orbit->transform().rotation() * Vector3::forward() * 5.0f;
  EXPECT_NEAR((o.orbit->transform().position() + back).magnitude(), 0, 1e-3)
      << "five metres behind the target along the view";
  EXPECT_EQ(g.engine().Find("Cam Target"), nullptr) << "a target was given";
}

TEST(CameraRotate, LeftAloneItTurnsByItselfSlowlyAndADragStopsTheTurn) {
  GarageWorld g;
  Orbit o(g);
  // With the frame run by Orbit's constructor this makes 45 frames without a turn.
  g.Step(44);
  const float still = o.orbit->xDeg;
  EXPECT_NEAR(still, 30, 1e-3) << "no turn in the first frames";
  g.Step(20);
  const float turned = o.orbit->xDeg - still;
  EXPECT_GT(turned, 0);
  EXPECT_LT(turned, 0.05f) << "slowly at first";
  EXPECT_GT(o.orbit->idleSmooth, 0);

  g.w.input.PointerDown(0, {500, 500});
  // A press resets both the idle time and the smoothing, so the turn stops at once and does not
  // fade out.
  g.Step(3);
  EXPECT_EQ(o.orbit->idleSmooth, 0);
  EXPECT_EQ(o.orbit->idleTimer, 0);
  const float held = o.orbit->xDeg;
  g.Step(60);
  EXPECT_FLOAT_EQ(o.orbit->xDeg, held) << "no turn while held without moving";
  g.w.input.PointerUp(0, {500, 500});
  // Thirty frames are fewer than the 45 that passed without a turn above, so the yaw must still
  // stand where the drag left it.
  g.Step(30);
  EXPECT_FLOAT_EQ(o.orbit->xDeg, held) << "the idle period ramps up from zero again";
}

TEST(CameraRotate, OnlyTheMiddleButtonWithBothKeysZooms) {
  struct Case {
    bool alt, ctrl;
    bool idle;
  } cases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    GarageWorld g;
    Orbit o(g);
    if (c.alt) g.w.input.KeyDown("LeftAlt");
    if (c.ctrl) g.w.input.KeyDown("LeftControl");
    g.w.input.PointerDown(2, {400, 400});
    g.Step();
    // Read after a frame with the button already down, so the comparison covers just the frame in
    // which the pointer moves.
    const float before = o.orbit->idleTimer;
    g.w.input.PointerMove({400, 440});  // pointer up the screen: zoom in
    g.Step();
    if (c.idle) {
      EXPECT_GT(o.orbit->idleTimer, before) << "alt " << c.alt << " ctrl " << c.ctrl;
      // Without both keys the middle button is ignored: the distance stays at its 5 metres and the
      // frame still counts as idle.
      EXPECT_FLOAT_EQ(o.orbit->desiredDistance, 5);
    } else {
      EXPECT_FLOAT_EQ(o.orbit->idleTimer, before) << "a zoom frame is not idle";
      EXPECT_LT(o.orbit->desiredDistance, 5);
    }
  }
}

// The camera at (1, 2, 3) looks along +z, so a target made five metres ahead lies at (1, 2, 8).
// The component also keeps it as its own target.
TEST(CameraRotate, WithoutATargetItMakesOneInFront) {
  GarageWorld g;
  auto& cam = g.Plain("Camera");
  cam.transform().setPosition({1, 2, 3});
  auto& orbit = cam.AddComponent<CameraRotate>();
  g.Step();
  GameObject* target = g.engine().Find("Cam Target");
  ASSERT_NE(target, nullptr);
  EXPECT_NEAR(Vector3::Distance(target->transform().position(), {1, 2, 8}), 0, 1e-4);
  EXPECT_EQ(orbit.targetObject.get(), &target->transform());
}

}  // namespace
}  // namespace kb::game
