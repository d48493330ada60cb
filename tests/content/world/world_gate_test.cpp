// A checkpoint gate on the road: the car driving through it is heard once by its body
// collider ("VehicleBody") and once by the collider job starters listen for
// ("PlayerCollider"), and the gate offers its arrow target.
#include <gtest/gtest.h>

#include <map>

#include "content/car/player_car.h"
#include "content/world/checkpoint_gate.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "world_fixture.h"

namespace kb::test {
namespace {

// Counts what enters its object's trigger, by the entering collider's tag.
class EntryCounter : public Behaviour {
  KB_BEHAVIOUR(EntryCounter)
 public:
  std::map<std::string, int> enters;
  void OnTriggerEnter(Collider& other) override { ++enters[other.gameObject().tag()]; }
};

TEST(CheckpointGate, TheCarDrivingThroughIsHeardOncePerTag) {
  CityWorld w;
  GameObject& gate = w.engine.Instantiate(content::CheckpointGateTemplate(), {0, 0.03f, -120},
                                          Quaternion::identity());
  auto& counter = gate.AddComponent<EntryCounter>();
  BoxCollider* trigger = gate.GetComponent<BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  GameObject* target = w.engine.FindWithTag("CarArrowTarget");
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->transform().IsChildOf(gate.transform()));

  const content::Pose start{{2.5f, 0.2f, -170}, 0};
  GameObject& car =
      w.engine.Instantiate(content::PlayerCarTemplate(), start.position, start.rotation());
  CarController& c = *car.GetComponent<CarController>();
  c.playerControlled = false;
  c.input.throttle = 0.6f;
  w.RunUntil([&] { return car.transform().position().z > -100; }, 20);
  ASSERT_GT(car.transform().position().z, -100);
  EXPECT_EQ(counter.enters["VehicleBody"], 1);
  EXPECT_EQ(counter.enters["PlayerCollider"], 1);
}

TEST(CheckpointGate, AChainShowsOnlyItsFirstGate) {
  CityWorld w(false);
  GameObject& level = w.engine.CreateObject("Level");
  level.transform().setPosition({0, 0, 0});
  std::vector<content::Pose> chain{
      {{0, 0.03f, -150}, 0}, {{50, 0.03f, 0}, 90}, {{150, 0.03f, 0}, 90}};
  auto gates = content::PlaceCheckpoints(w.engine, level.transform(), chain,
                                         content::CheckpointGateTemplate());
  w.Frame();
  ASSERT_EQ(gates.size(), 3u);
  for (size_t i = 0; i < gates.size(); ++i) {
    EXPECT_EQ(gates[i]->name(), "Checkpoint " + std::to_string(i + 1));
    EXPECT_EQ(gates[i]->activeSelf(), i == 0);
    EXPECT_EQ(gates[i]->transform().parent(), &level.transform());
    EXPECT_NEAR((gates[i]->transform().position() - chain[i].position).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(gates[i]->transform().forward(), chain[i].forward()), 1, 1e-4f);
  }
  // Only the active gate offers a target to the arrow.
  EXPECT_EQ(w.engine.FindGameObjectsWithTag("CarArrowTarget").size(), 1u);
}

}  // namespace
}  // namespace kb::test
