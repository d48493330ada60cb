// The kit's chase camera: placement behind the direction of travel, the speed's view and
// distance, standing still, reversing, a wall in the way, control passing away, no camera.

#include <gtest/gtest.h>

#include <cmath>

#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/carCamera.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "support/log_capture.h"

namespace kb::game {
namespace {

constexpr float kFrame = 1.0f / 60;

// A body drifting without gravity, the kit car's flag on a sleeping object, the main
// camera and the chase camera aimed at a point of the body.
class ChaseCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    auto& flag = engine.CreateObject("KitCar");
    flag.SetActive(false);  // only its flag is read
    kit = &flag.AddComponent<car>();
    body = &engine.CreateObject("Car");
    body->transform().setPosition({0, 0.5f, 0});
    rb = &body->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    point = &engine.CreateObject("Point", &body->transform()).transform();
    point->setLocalPosition({0, 0.5f, 0});
    camObj = &engine.CreateObject("Main Camera");
    camObj->setTag("MainCamera");
    cam = &camObj->AddComponent<Camera>();
    camObj->transform().setRotation(Quaternion::Euler(10, 20, 0));
    auto& rig = engine.CreateObject("Rig");
    chase = &rig.AddComponent<carCamera>();
    chase->car1 = Ref<car>(kit);
    chase->target = Ref<Transform>(*point);
    chase->height = 1;
    chase->ignoreLayers = 0;  // everything blocks the view
  }
  void Drive(const Vector3& v, float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
      rb->setVelocity(v);
      engine.Tick(kFrame);
    }
  }
  Vector3 look() const { return point->position() + Vector3(0, 1, 0); }

  Physics physics;
  Engine engine;
  car* kit = nullptr;
  GameObject* body = nullptr;
  Rigidbody* rb = nullptr;
  Transform* point = nullptr;
  GameObject* camObj = nullptr;
  Camera* cam = nullptr;
  carCamera* chase = nullptr;
};

TEST_F(ChaseCamera, AtRestTheCameraSitsOnTheLookPointAndKeepsItsRotation) {
  const Quaternion before = camObj->transform().rotation();
  Drive({0, 0, 0}, 0.5f);
  EXPECT_LT(Vector3::Distance(camObj->transform().position(), look()), 1e-4f);
  EXPECT_NEAR(std::abs(Quaternion::Dot(camObj->transform().rotation(), before)), 1, 1e-5f);
  EXPECT_EQ(chase->currentVelocity, Vector3());
}

TEST_F(ChaseCamera, FollowsBehindTheDirectionOfTravelWithTheSpeedsViewAndDistance) {
  const struct {
    Vector3 velocity;
    float fov, distance;
  } cases[] = {
      {{0, 0, 10}, 40 + 25.0f / 6, 7.5f - 1.0f / 6},  // north at 10 m/s
      {{60, 0, 0}, 65, 6.5f},                         // east at 60 m/s
      {{0, 0, -80}, 65, 6.5f},                        // faster than 60 m/s: as at 60
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocity.z + c.velocity.x);
    Drive(c.velocity, 4);  // long enough for the smoothing to settle
    const Vector3 offset = camObj->transform().position() - look();
    EXPECT_NEAR(cam->fieldOfView, c.fov, 0.05f);
    EXPECT_NEAR(offset.magnitude(), c.distance, 0.02f);
    EXPECT_NEAR(offset.y, 0, 1e-4f);
    EXPECT_LT(Vector3::Dot(offset, c.velocity.normalized()), -(c.distance - 0.02f));  // behind
    EXPECT_GT(Vector3::Dot(camObj->transform().forward(),
                           (look() - camObj->transform().position()).normalized()),
              0.999f);
  }
}

TEST_F(ChaseCamera, ReversingSwingsTheCameraToTheSideTheCarMovesAwayFrom) {
  Drive({0, 0, 10}, 3);
  Drive({0, 0, -5}, 4);  // the car still faces north
  EXPECT_GT((camObj->transform().position() - look()).z, 7.0f);
}

TEST_F(ChaseCamera, AWallInTheWayPullsTheCameraToItsSurface) {
  Drive({0, 0, 10}, 3);
  Drive({0, 0, 0}, 0.1f);  // stopped: the direction of travel stays north
  auto& wall = engine.CreateObject("Wall");
  wall.AddComponent<BoxCollider>().setSize({20, 20, 1});
  wall.transform().setPosition(look() + Vector3(0, 0, -3.5f));  // near face 3 m behind
  Drive({0, 0, 0}, 0.05f);
  const Vector3 offset = camObj->transform().position() - look();
  EXPECT_NEAR(offset.z, -3.0f, 1e-3f);
  EXPECT_NEAR(offset.x, 0, 1e-3f);

  chase->ignoreLayers = LayerMask::kEverything;  // nothing blocks the view any more
  chase->raycastLayers = ~chase->ignoreLayers;
  Drive({0, 0, 10}, 0.1f);
  EXPECT_GT((camObj->transform().position() - look()).magnitude(), 7.0f);
}

TEST_F(ChaseCamera, LeavesTheCameraAloneWhileTheCarIsNotControlled) {
  Drive({0, 0, 10}, 2);
  kit->controlled = false;
  const Vector3 held = camObj->transform().position();
  const Vector3 dir = chase->currentVelocity;
  Drive({10, 0, 0}, 1);
  EXPECT_EQ(camObj->transform().position(), held);
  EXPECT_EQ(chase->currentVelocity, dir);
}

TEST_F(ChaseCamera, WithoutAMainCameraEveryFrameSaysSo) {
  test::LogCapture log;
  camObj->setTag("Untagged");
  kit->controlled = false;  // said whether the car is controlled or not
  Drive({0, 0, 10}, 0.05f);
  kit->controlled = true;
  Drive({0, 0, 10}, 0.05f);
  EXPECT_EQ(log.Count("please add a camera to the scene with tag 'MainCamera' "), 6);
  EXPECT_GT(chase->currentVelocity.z, 0);  // the direction of travel is still smoothed
}

}  // namespace
}  // namespace kb::game
