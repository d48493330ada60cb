// The kit's orbit view: it swings from straight ahead to its rig's angles, turns with the
// pointer, clamps the pitch after smoothing, zooms without limits, and leaves the camera
// alone while the car is parked or has no target.

#include <gtest/gtest.h>

#include "game/vehicle/kit/cameraControl.h"
#include "game/vehicle/kit/car.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

// The rig hangs under the car, and its local Euler angles give the orbit its starting aim: 60
// about the vertical becomes x, 20 of pitch becomes y. No frame runs in the constructor, so a test
// can still change the car, target or camera before the first Step.
struct OrbitFixture {
  OrbitFixture() {
    engine.services().input = &input;
    GameObject& root = engine.CreateObject("KitCar");
    root.transform().setPosition({10, 0, -4});
    kit = &root.AddComponent<car>();
    cam = &engine.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    rig = &engine.CreateObject("OrbitRig", &root.transform());
    rig->transform().setLocalEulerAngles({20, 60, 0});
    orbit = &rig->AddComponent<cameraControl>();
    orbit->car1 = Ref<car>(*kit);
    orbit->target = Ref<Transform>(root.transform());
    // The two speeds differ, so swapping the axes would change the expected angles.
    orbit->xSpeed = 2;
    orbit->ySpeed = 3;
  }
  void Step(int frames = 1) {
    for (int k = 0; k < frames; ++k) {
      input.BeginFrame(dt);
      engine.Tick(dt);
    }
  }
  // Where the camera should be for the orbit's smoothed angles and distance.
  void ExpectCameraOnTheSphere() const {
    // The names cross over: tempY is the pitch about the X axis, tempX the turn about Y.
    const Quaternion q = Quaternion::Euler(orbit->tempY, orbit->tempX, 0);
    const Vector3 want = orbit->target->position() - q * Vector3::forward() * orbit->distance;
    EXPECT_LT(Vector3::Distance(cam->transform().position(), want), 1e-3f);
    // Without an absolute value the sign counts too, so the negated quaternion would fail although
    // it is the same rotation.
    EXPECT_GT(Quaternion::Dot(cam->transform().rotation(), q), 0.9999f);
  }

  const float dt = 1.0f / 60.0f;
  // Declared before the engine, so it is destroyed after the engine that points at it.
  InputState input;
  Engine engine;
  car* kit = nullptr;
  GameObject* cam = nullptr;
  GameObject* rig = nullptr;
  cameraControl* orbit = nullptr;
};

TEST(CameraControl, SwingsFromStraightAheadToTheRigsAngles) {
  OrbitFixture f;
  f.Step();
  // The aim takes the rig's angles at once; only tempX and tempY lag behind it.
  EXPECT_NEAR(f.orbit->x, 60, 1e-3);
  EXPECT_NEAR(f.orbit->y, 20, 1e-3);
  // One smooth-damp step from 0 toward the aim.
  float v = 0;
  EXPECT_NEAR(f.orbit->tempX, Mathf::SmoothDamp(0, 60, v, 0.1f, f.dt), 1e-4);
  EXPECT_GT(f.orbit->tempX, 0);
  EXPECT_LT(f.orbit->tempX, 60);
  f.ExpectCameraOnTheSphere();
  f.Step(60);
  EXPECT_NEAR(f.orbit->tempX, 60, 0.05);
  EXPECT_NEAR(f.orbit->tempY, 20, 0.05);
  f.ExpectCameraOnTheSphere();
  EXPECT_NEAR(Vector3::Distance(f.cam->transform().position(), f.orbit->target->position()), 5,
              1e-3);
}

TEST(CameraControl, PointerTurnsWheelZoomsAndPitchIsClampedAfterSmoothing) {
  OrbitFixture f;
  f.Step(60);
  // 1.5 times xSpeed 2 adds 3 degrees, from 60 to 63.
  f.input.SetAxis("Mouse X", 1.5f);
  f.input.SetAxis("Mouse Y", -30);  // pitch aim up by 90: from 20 to 110 in one frame
  f.input.SetAxis("Mouse ScrollWheel", -20);
  // Copies taken before the step, because SmoothDamp changes the velocity it is given and must
  // start from the orbit's own.
  float tempY = f.orbit->tempY, vel = f.orbit->ySmooth;
  const float smoothed = Mathf::SmoothDamp(tempY, 110, vel, 0.1f, f.dt);
  f.Step();
  EXPECT_NEAR(f.orbit->x, 63, 1e-3);
  EXPECT_NEAR(f.orbit->tempY, smoothed, 1e-4) << "the smoothing takes the unclamped aim";
  EXPECT_NEAR(f.orbit->y, 80, 1e-3) << "then the aim is clamped";
  EXPECT_NEAR(f.orbit->distance, 7, 1e-4) << "zoomed out by 20 x 0.1";
  f.input.SetAxis("Mouse Y", 0);
  f.input.SetAxis("Mouse X", 0);
  // The axis keeps its value through all 60 frames, each taking 100 x 0.1 = 10 off the distance.
  // It ends at -593, which puts the camera on the far side of the target.
  f.input.SetAxis("Mouse ScrollWheel", 100);
  f.Step(60);
  EXPECT_NEAR(f.orbit->tempY, 80, 0.1);
  EXPECT_NEAR(f.orbit->distance, 7 - 60 * 10, 1e-2) << "no zoom limits";
  f.ExpectCameraOnTheSphere();
}

TEST(CameraControl, ClampAngleWrapsOnceThenClamps) {
  OrbitFixture f;
  // Only angles strictly beyond 360 wrap: -370 becomes -10, while -360 stays and clamps to -80
  // rather than becoming 0.
  const struct {
    float angle, want;
  } cases[] = {{-370, -10}, {370, 10}, {200, 80}, {-200, -80}, {-360, -80}, {360, 80}, {45, 45}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(f.orbit->ClampAngle(c.angle, -80, 80), c.want) << c.angle;
}

TEST(CameraControl, LeavesTheCameraAloneWhileParkedOrWithoutTarget) {
  for (bool parked : {true, false}) {
    OrbitFixture f;
    if (parked)
      f.kit->controlled = false;
    else
      f.orbit->target = {};
    f.cam->transform().setPosition({1, 2, 3});
    f.Step(10);
    EXPECT_EQ(f.cam->transform().position(), Vector3(1, 2, 3)) << parked;
    // Still at its start after ten frames, so the smoothing is skipped as well, not just the
    // camera's move.
    EXPECT_EQ(f.orbit->tempX, 0) << parked;
  }
}

}  // namespace
}  // namespace kb::game
