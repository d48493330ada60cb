// The kit car's wheels judged through their own ground contact, on the car as its template
// builds it: when a tyre counts as skidding (sideways slip against skidAt, a driven rear
// wheel spinning on the ground under throttle) and a wheel losing its load as a bump.

#include <gtest/gtest.h>

#include <string>

#include "content/assets.h"
#include "content/kit/kit_car.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

struct KitOnGround {
  KitOnGround() {
    engine.services().input = &input;
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<Camera>();
    root = &engine.Instantiate(content::KitCarTemplate(assets), {0, 0.6f, 0}, {});
    Step(120);  // settled on its wheels, held by the brake
  }
  void Step(int frames = 1) {
    for (int k = 0; k < frames; ++k) {
      input.BeginFrame(1.0f / 60.0f);
      engine.Tick(1.0f / 60.0f);
    }
  }
  skidMarks& Marks(const char* wheel) {
    return *root->transform().Find(wheel)->gameObject().GetComponent<skidMarks>();
  }
  // Holds the car where it is (or `up` metres higher), so the wheels only probe the ground
  // and a car at rest has no slip at all.
  void Freeze(float up = 0) {
    auto* rb = root->GetComponent<Rigidbody>();
    rb->setVelocity({});
    rb->setIsKinematic(true);
    root->transform().setPosition(root->transform().position() + Vector3{0, up, 0});
  }

  InputState input;
  Physics physics;
  Engine engine;
  content::Assets assets;
  GameObject* root = nullptr;
};

TEST(KitWheels, SkidDecision) {
  struct Case {
    const char* what;
    const char* wheel;
    float lift, vertical, skidAt;
    bool skid;
  } cases[] = {
      {"rear wheel standing, no throttle", "WheelRL", 0, 0, 5.5f, false},
      {"rear wheel standing, throttle: spins", "WheelRL", 0, 1, 5.5f, true},
      {"rear wheel in the air, throttle", "WheelRL", 3, 1, 5.5f, false},
      {"front wheel standing, throttle", "WheelFL", 0, 1, 5.5f, false},
      {"no slip at a threshold of no slip", "WheelFL", 0, 0, 0, true},
      {"no slip under the smallest threshold", "WheelFL", 0, 0, 1e-4f, false},
  };
  for (const Case& c : cases) {
    KitOnGround f;
    f.Freeze(c.lift);
    f.input.SetAxis("Vertical", 0);
    f.Step(3);  // the held car's wheels have probed the ground again
    skidMarks& marks = f.Marks(c.wheel);
    marks.skidAt = c.skidAt;
    f.input.SetAxis("Vertical", c.vertical);
    f.Step();  // one frame: a free-turning wheel soon spins past minToSlip
    EXPECT_EQ(marks.currentfrictionValue, 0) << c.what;
    EXPECT_EQ(marks.skid, c.skid) << c.what;
    EXPECT_EQ(marks.skidding, c.skid ? 1 : 0) << c.what;
  }
}

TEST(KitWheels, AWheelLosingItsLoadBumpsAndOneTakingLoadDoesNot) {
  KitOnGround f;
  skidMarks& marks = f.Marks("WheelRR");
  marks.bumpMinForce = 500;  // a resting car's wheel carries about 3000 N
  f.Step();
  const float load = marks.force;
  ASSERT_GT(load, 1000);
  EXPECT_FALSE(marks.bump) << "resting";
  // Lifted off the ground, the load falls away in one step.
  f.root->transform().setPosition(f.root->transform().position() + Vector3{0, 2, 0});
  f.root->GetComponent<Rigidbody>()->setVelocity({});
  for (int k = 0; k < 3 && marks.force > 0; ++k) f.Step();
  ASSERT_EQ(marks.force, 0);
  EXPECT_TRUE(marks.bump);
  EXPECT_NEAR(marks.bumpPitch, (load - 500) / (18000 - 500), 1e-3);
  // Falling back onto the road loads the wheel again: no bump from that.
  bool bumpedLanding = false;
  for (int k = 0; k < 90; ++k) {
    const float before = marks.force;
    f.Step();
    if (marks.force > before) bumpedLanding = bumpedLanding || marks.bump;
  }
  EXPECT_FALSE(bumpedLanding);
}

}  // namespace
}  // namespace kb::game
