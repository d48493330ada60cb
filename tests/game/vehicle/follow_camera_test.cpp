// The driving camera keeps the car in view: it pulls in before a wall, lets a pole be, cuts
// away a pole right at the lens, stays above the ground, draws back with speed and looks
// into turns.
#include <gtest/gtest.h>

#include "game/vehicle/FollowCamera.h"
#include "platform/packages/vehicle/car_fixture.h"
#include "platform/render/camera.h"

namespace kb::test {
namespace {

struct CameraWorld : CarWorld {
  GameObject* cam = nullptr;
  game::FollowCamera* follow = nullptr;
  Camera* lens = nullptr;
  explicit CameraWorld(float slope = 0) : CarWorld(slope) {
    cam = &engine.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    lens = &cam->AddComponent<Camera>();
    follow = &cam->AddComponent<game::FollowCamera>();
    // Away from the world's origin, so that nothing works only there (on flat ground).
    if (slope == 0) car->transform().setPosition(car->transform().position() + kAt);
  }
  static constexpr Vector3 kAt{40, 0, 60};
  GameObject& Box(const char* name, const Vector3& at, const Vector3& size) {
    GameObject& b = engine.CreateObject(name);
    b.transform().setPosition(at);
    b.AddComponent<BoxCollider>().setSize(size);
    return b;
  }
  Vector3 camPos() const { return cam->transform().position(); }
  Vector3 carCentre() const { return position() + Vector3::up() * 0.8f; }
  /// True when the car is ahead of the camera and the straight line from the camera (from
  /// its near plane on) to the car's centre meets nothing but the car.
  bool SeesTheCar() {
    if (Vector3::Dot(cam->transform().forward(), (carCentre() - camPos()).normalized()) < 0.8f)
      return false;
    const Vector3 d = (carCentre() - camPos()).normalized();
    const Vector3 from = camPos() + d * lens->nearClipPlane;
    RaycastHit hit;
    if (!physics.Linecast(from, carCentre(), hit)) return true;
    return hit.rigidbody == body;
  }
};

TEST(FollowCamera, PullsInBeforeAWallBetweenItAndTheCar) {
  CameraWorld w;
  w.Run(1);
  ASSERT_NEAR(w.camPos().z - w.position().z, -w.follow->distance, 0.5f) << "settled behind";
  EXPECT_FALSE(w.follow->blocked());
  EXPECT_TRUE(w.SeesTheCar());
  // A building face between the car and the camera.
  w.Box("Building", CameraWorld::kAt + Vector3(0, 5, -4.5f), {30, 10, 1});
  w.Run(0.05f);
  EXPECT_TRUE(w.follow->blocked());
  EXPECT_GT(w.camPos().z, CameraWorld::kAt.z - 4.0f + w.follow->wallMargin * 0.5f)
      << "in front of the wall at once";
  EXPECT_NEAR(w.camPos().x, w.position().x, 0.1f) << "pulled in along the line to the car";
  EXPECT_TRUE(w.SeesTheCar());
  w.Run(1);
  EXPECT_TRUE(w.SeesTheCar());
  EXPECT_GT(w.camPos().z, CameraWorld::kAt.z - 4.0f);
}

// A garden wall behind the car: low, it hides only the lower part of the car and the camera
// stays; tall enough to hide the car's middle too, the camera pulls in.
TEST(FollowCamera, PullsInWhenALowWallHidesMostOfTheCar) {
  const struct {
    float height;
    bool pullsIn;
  } cases[] = {{1.5f, false}, {2.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    CameraWorld w;
    w.Run(1);
    const Vector3 settled = w.camPos();
    w.Box("GardenWall", CameraWorld::kAt + Vector3(0, c.height / 2, -2), {30, c.height, 0.3f});
    w.Run(0.5f);
    EXPECT_EQ(w.follow->blocked(), c.pullsIn);
    EXPECT_EQ(Vector3::Distance(w.camPos(), settled) > 1.0f, c.pullsIn);
  }
}

TEST(FollowCamera, LetsAPoleBeAndCutsAwayOneRightAtTheLens) {
  CameraWorld w;
  w.Run(1);
  const Vector3 settled = w.camPos();
  GameObject& pole = w.Box("LampPost", CameraWorld::kAt + Vector3(0, 3, -4), {0.25f, 6, 0.25f});
  w.Run(0.5f);
  EXPECT_FALSE(w.follow->blocked()) << "a pole hides only part of the car";
  EXPECT_LT(Vector3::Distance(w.camPos(), settled), 0.05f) << "the camera does not jump for it";
  const float normalNear = w.lens->nearClipPlane;
  EXPECT_LT(normalNear, 0.5f) << "a pole halfway along leaves the near plane alone";

  pole.transform().setPosition({settled.x, 3, settled.z + 1.0f});
  w.Run(0.1f);
  EXPECT_FALSE(w.follow->blocked());
  EXPECT_GT(w.lens->nearClipPlane, 1.0f) << "the pole at the lens is cut away";
  EXPECT_TRUE(w.SeesTheCar());
  w.follow->setEnabled(false);
  EXPECT_FLOAT_EQ(w.lens->nearClipPlane, normalNear) << "given back when switched off";
}

TEST(FollowCamera, StaysAboveRisingGroundBehindTheCar) {
  // Parked facing down a 35 % slope: behind it the road climbs almost to the camera's height.
  CameraWorld w(0.35f);
  w.car->transform().setRotation(w.car->transform().rotation() * Quaternion::Euler(0, 180, 0));
  w.controller->input.handbrake = true;
  w.Run(2);
  RaycastHit below;
  ASSERT_TRUE(w.physics.Raycast(w.camPos() + Vector3::up() * 0.01f, Vector3::down(), below, 10))
      << "the camera went under the road";
  EXPECT_GE(w.camPos().y - below.point.y, w.follow->groundClearance - 0.05f);
  EXPECT_TRUE(w.SeesTheCar());
}

TEST(FollowCamera, DrawsBackWithSpeedAndLooksIntoTheTurn) {
  CameraWorld w;
  w.Run(1);
  auto behind = [&] {
    Vector3 d = w.position() - w.camPos();
    d.y = 0;
    return d.magnitude();
  };
  const float atRest = behind();
  w.controller->input = {0, 1, 0, false};
  w.RunUntil([&] { return w.speedKmh() > 100; }, 20);
  w.controller->input.throttle = 0.45f;
  w.Run(3);
  EXPECT_GT(behind(), atRest + 0.8f);

  // A steady right-hand bend: the car sits left of the middle of the view.
  w.controller->input = {0.6f, 0.4f, 0, false};
  w.Run(3);
  const Vector3 toCar = w.carCentre() - w.camPos();
  EXPECT_TRUE(w.SeesTheCar());
  EXPECT_LT(Vector3::Dot(w.cam->transform().right(), toCar.normalized()), -0.05f);
}

}  // namespace
}  // namespace kb::test
