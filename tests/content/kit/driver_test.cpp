// The driver built into the player's car: its hands reach the grip points on the cabin
// wheel, at rest and while the wheel turns hand over hand.

#include "content/kit/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/car/player_car.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "game/vehicle/hands.h"
#include "platform/anim/anim.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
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

// A drive seen through a camera: the car, its driver and a renderer that counts what it
// would draw.
struct SeenDrive {
  SeenDrive() {
    engine.services().physics = &physics;
    engine.services().anim = &anim;
    engine.services().renderer = &renderer;
    engine.AddModule(&anim);
    engine.AddModule(&renderer);
    GameObject& eye = engine.CreateObject("Camera");
    eye.setTag("MainCamera");
    camera = &eye.AddComponent<Camera>();
    car = &engine.Instantiate(content::PlayerCarTemplate());
    wheel = &car->AddComponent<SteeringWheelRotation>();
    wheel->controlled = false;
    wheel->steerWheel = Ref<Transform>(car->transform().Find("Cabin/SteeringWheel"));
    driver = &content::AddDriver(engine, *car);
  }
  void Frame(float angle) {
    wheel->steerWheelAngle = angle;
    wheel->steerWheel->setLocalRotation(Quaternion::Euler(-62, 0, 0) *
                                        Quaternion::Euler(0, angle, 0));
    engine.Tick(1.0f / 60);
  }
  Transform& Part(const std::string& path) const { return *driver->transform().Find(path); }

  Physics physics;
  Engine engine;
  AnimSystem anim{engine};
  Renderer renderer;
  Camera* camera = nullptr;
  GameObject* car = nullptr;
  SteeringWheelRotation* wheel = nullptr;
  GameObject* driver = nullptr;
};

// The wheel's angle at frame i: hand over hand to the right, back and far to the left, so
// that the grips, the wrists and the fingers all have a history when the arms are first shown.
float AngleAt(int i) {
  return 320.0f * std::sin(i * 0.11f) - 40.0f * std::cos(i * 0.37f);
}

TEST(DriverSeen, UnseenArmsAreNotSolvedAndTheFirstShownFrameMatchesARunPosedAllAlong) {
  struct Case {
    const char* name;
    std::function<void(SeenDrive&)> hide, show;
  };
  const Case cases[] = {
      {"nothing is drawn", [](SeenDrive& d) { d.renderer.setCountWhenHeadless(false); },
       [](SeenDrive& d) { d.renderer.setCountWhenHeadless(true); }},
      {"the camera leaves their layer out",
       [](SeenDrive& d) { d.camera->cullingMask = ~(1u << d.driver->layer()); },
       [](SeenDrive& d) { d.camera->cullingMask = ~0u; }},
      {"no camera is on", [](SeenDrive& d) { d.camera->setEnabled(false); },
       [](SeenDrive& d) { d.camera->setEnabled(true); }},
  };
  const std::string hand = "RightUpperArm/RightForearm/RightHand";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeenDrive always, hidden;
    c.hide(hidden);
    constexpr int kHidden = 47;
    for (int i = 0; i < kHidden; ++i) {
      always.Frame(AngleAt(i));
      hidden.Frame(AngleAt(i));
    }
    // Unseen, the right hand hangs at rest instead of reaching its grip.
    const Vector3 grip =
        hidden.driver->GetComponent<hands>()->rightIkTarget->transform().position();
    EXPECT_GT(Vector3::Distance(hidden.Part(hand).position(), grip), 0.02f);
    EXPECT_LT(Vector3::Distance(always.Part(hand).position(), grip), 0.01f);
    c.show(hidden);
    for (int i = kHidden; i < kHidden + 3; ++i) {
      always.Frame(AngleAt(i));
      hidden.Frame(AngleAt(i));
      for (const char* side : {"Left", "Right"})
        for (const char* bone : {"UpperArm", "UpperArm/@Forearm", "UpperArm/@Forearm/@Hand",
                                 "UpperArm/@Forearm/@Hand/@Fingers"}) {
          std::string path = std::string(side) + bone;
          for (size_t at; (at = path.find('@')) != std::string::npos;) path.replace(at, 1, side);
          SCOPED_TRACE(path);
          const Transform& a = always.Part(path);
          const Transform& b = hidden.Part(path);
          EXPECT_LT(Vector3::Distance(a.position(), b.position()), 1e-5f);
          EXPECT_GT(std::abs(Quaternion::Dot(a.rotation(), b.rotation())), 1.0f - 1e-6f);
        }
    }
  }
}

}  // namespace
}  // namespace kb::game
