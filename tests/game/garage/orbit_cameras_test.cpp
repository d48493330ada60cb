// The other view controllers: the orbit that swings behind a driven car, the drag orbit
// with inertia, and the in-place look.
#include <gtest/gtest.h>

#include <cmath>

#include "game/garage/CameraOrbit.h"
#include "game/garage/DragMouseOrbitDefault.h"
#include "game/garage/MouseLook2.h"
#include "garage_fixture.h"

namespace kb::game {
namespace {

using test::GarageWorld;

// Each frame removes the same fraction of the remaining angle, rotationDampening times the frame
// time, so the yaw approaches the car's 90 degrees ever more slowly.
TEST(CameraOrbit, WhileTheCarIsDrivenTheYawClosesOnItsHeadingExponentially) {
  GarageWorld g;
  auto& car = g.Plain("Car");
  car.transform().setRotation(Quaternion::Euler(0, 90, 0));
  // The camera stays inactive until its target is set, so its first frame already has a car to
  // follow.
  auto& cam = g.Plain("Camera", false);
  auto& orbit = cam.AddComponent<CameraOrbit>();
  orbit.target = Ref<Transform>(car.transform());
  cam.SetActive(true);
  g.Step();  // starts at yaw 0
  EXPECT_NEAR(cam.transform().eulerAngles().y, 0, 1e-3);
  // Steering input is applied after the first frame, so the loop starts from a yaw of 0 with the
  // full 90 degrees left.
  g.w.input.SetAxis("Horizontal", 1);
  const float dt = 1.0f / 60.0f;
  float before = 90 - cam.transform().eulerAngles().y;
  for (int i = 0; i < 5; ++i) {
    g.Step();
    const float left = 90 - cam.transform().eulerAngles().y;
    // Each frame is compared with the measured angle of the frame before, not with a formula from
    // the start, so small errors do not add up.
    EXPECT_NEAR(left, before * (1 - orbit.rotationDampening * dt), 0.05f) << "frame " << i;
    before = left;
  }
  // The camera aims at a point targetHeight above the car, distance away.
  const Vector3 aim = car.transform().position() + Vector3{0, orbit.targetHeight, 0};
  EXPECT_NEAR(Vector3::Distance(cam.transform().position(), aim), orbit.distance, 1e-3);
}

TEST(DragMouseOrbitDefault, FindsThePlayerThenCoastsAfterADragAndSlowsSmoothly) {
  GarageWorld g;
  auto& cam = g.Plain("Camera");
  auto& orbit = cam.AddComponent<DragMouseOrbitDefault>();
  g.Step();
  EXPECT_FALSE(orbit.target) << "no player yet";
  auto& car = g.Plain("Car");
  car.setTag("Player");
  // The search for an object tagged "Player" is repeated while there is no target, so a car
  // created after the camera is still found.
  g.Step();
  ASSERT_TRUE(orbit.target);

  g.w.input.PointerDown(0, {100, 100});
  g.Step();
  EXPECT_TRUE(orbit.dragging);
  g.w.input.PointerMove({140, 100});
  // The pointer moves in a frame of its own between press and release; this drag of 40 pixels
  // gives the orbit the velocity it coasts on.
  g.Step();
  g.w.input.PointerUp(0, {140, 100});
  g.Step();
  EXPECT_FALSE(orbit.dragging);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 5; ++i) {
    // Both values are read before the step: the yaw must move by the velocity as it stood then,
    // and the velocity itself is damped for the next frame.
    const float v = orbit.velocityX, yaw = orbit.rotationYAxis;
    ASSERT_GT(v, 0);
    g.Step();
    EXPECT_NEAR(orbit.rotationYAxis, yaw + v, 1e-3) << "keeps turning";
    EXPECT_NEAR(orbit.velocityX, v * (1 - orbit.smoothTime * dt), 1e-4) << "slows down";
  }
  EXPECT_NEAR(Vector3::Distance(cam.transform().position(), car.transform().position()),
              orbit.distance, 1e-3);
}

TEST(MouseLook2, TurnsOnlyWhileHeldAndKeepsThePitchInItsLimits) {
  GarageWorld g;
  auto& head = g.Plain("Head");
  auto& look = head.AddComponent<MouseLook2>();
  g.w.input.PointerMove({100, 100});
  // This frame gives the pointer a known position, so the next move is a clean 300 pixels.
  g.Step();
  g.w.input.PointerMove({100, 400});  // no button: nothing turns
  g.Step();
  EXPECT_EQ(look.rotationY, 0);
  g.w.input.PointerDown(0, {100, 400});
  g.Step();
  for (int i = 0; i < 3; ++i) {
    // The pointer goes from 400 to 600, 800 and 1000, pushing the pitch up to its limit of 60.
    g.w.input.PointerMove({100, 600.0f + 200 * i});  // 20 units of "Mouse Y" each
    g.Step();
  }
  EXPECT_FLOAT_EQ(look.rotationY, 60) << "held at the top limit";
  // Looking up by 60 is a local x angle of -60, which may also read as 300; DeltaAngle treats the
  // two as equal.
  EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(head.transform().localEulerAngles().x, -60)), 0, 1e-3);
}

}  // namespace
}  // namespace kb::game
