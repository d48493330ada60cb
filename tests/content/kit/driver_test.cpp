// The driver built into the player's car: its hands reach the grip points on the cabin
// wheel, at rest and while the wheel turns hand over hand.

#include "content/kit/driver.h"

#include <gtest/gtest.h>

#include "content/car/player_car.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "game/vehicle/hands.h"
#include "platform/anim/anim.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

class DriverInCar : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().physics = &physics;
    engine.services().anim = &anim;
    engine.AddModule(&anim);
    car = &engine.Instantiate(content::PlayerCarTemplate());
    wheel = &car->AddComponent<SteeringWheelRotation>();
    wheel->controlled = false;  // the test sets the angle
    wheel->steerWheel = Ref<Transform>(car->transform().Find("Cabin/SteeringWheel"));
    driver = &content::AddDriver(engine, *car);
    h = driver->GetComponent<hands>();
  }
  void Steer(float angle, int frames) {
    wheel->steerWheelAngle = angle;
    // The wheel turns as the cabin's wheel behaviour would turn it.
    wheel->steerWheel->setLocalRotation(Quaternion::Euler(-62, 0, 0) *
                                        Quaternion::Euler(0, angle, 0));
    for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
  }
  Vector3 HandAt(const char* side) const {
    return driver->transform()
        .Find(std::string(side) + "UpperArm/" + side + "Forearm/" + side + "Hand")
        ->position();
  }

  Physics physics;
  Engine engine;
  AnimSystem anim{engine};
  GameObject* car = nullptr;
  SteeringWheelRotation* wheel = nullptr;
  GameObject* driver = nullptr;
  hands* h = nullptr;
};

TEST_F(DriverInCar, HandsReachTheirGripsOnTheWheel) {
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(driver->transform().parent()->gameObject().name(), "Cabin");
  for (float angle : {0.0f, -70.0f, 75.0f, 150.0f, -150.0f, -300.0f, 300.0f}) {
    SCOPED_TRACE(angle);
    Steer(angle, 3);
    EXPECT_LT(Vector3::Distance(HandAt("Right"), h->rightIkTarget->transform().position()), 0.01f);
    EXPECT_LT(Vector3::Distance(HandAt("Left"), h->leftIkTarget->transform().position()), 0.01f);
  }
}

TEST_F(DriverInCar, TheGripsTurnWithTheWheel) {
  Steer(0, 1);
  const Vector3 rest = h->rightIkTarget3->transform().position();
  Steer(40, 1);
  EXPECT_GT(Vector3::Distance(h->rightIkTarget3->transform().position(), rest), 0.05f);
  EXPECT_EQ(h->rightIkTarget3->transform().parent(), wheel->steerWheel.get());
}

}  // namespace
}  // namespace kb::game
