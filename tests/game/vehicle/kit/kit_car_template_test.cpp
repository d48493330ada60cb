// The kit car as the template builds it, on flat ground: it settles and holds still, drives
// off under throttle, and its rear lights dim once the brakes let go.

#include <gtest/gtest.h>

#include "content/assets.h"
#include "content/kit/kit_car.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

TEST(KitCarTemplate, SettlesThenDrivesOffUnderThrottle) {
  InputState input;
  Physics physics;
  Engine engine;
  engine.services().input = &input;
  engine.services().physics = &physics;
  engine.AddModule(&physics);
  GameObject& ground = engine.CreateObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
  engine.CreateObject("Main Camera").setTag("MainCamera");
  content::Assets assets;
  GameObject& root = engine.Instantiate(content::KitCarTemplate(assets), {0, 0.6f, 0}, {});
  auto step = [&](int frames) {
    for (int k = 0; k < frames; ++k) {
      input.BeginFrame(1.0f / 60.0f);
      engine.Tick(1.0f / 60.0f);
    }
  };
  step(120);
  car* kit = root.GetComponent<car>();
  ASSERT_NE(kit, nullptr);
  EXPECT_LT(kit->speed, 1.0f) << "held by the brake at a standstill";
  EXPECT_TRUE(kit->braked);
  EXPECT_EQ(engine.FindObjectsOfType<skidMarks>().size(), 4u);

  input.SetAxis("Vertical", 1);
  step(2);
  // Pulling away, the slow-turning rear wheels under throttle mark the road; the front ones do not.
  auto* rearMarks = root.transform().Find("WheelRL")->gameObject().GetComponent<skidMarks>();
  auto* frontMarks = root.transform().Find("WheelFL")->gameObject().GetComponent<skidMarks>();
  EXPECT_TRUE(rearMarks->skid);
  EXPECT_FALSE(frontMarks->skid);
  EXPECT_NE(engine.Find("Mark"), nullptr);
  step(178);
  EXPECT_FALSE(kit->braked);
  EXPECT_GT(kit->speed, 10.0f);
  EXPECT_GT(root.transform().position().z, 2.0f) << "drives forwards";
  EXPECT_GT(root.transform().position().y, 0.0f) << "stays on the ground";
}

}  // namespace
}  // namespace kb::game
