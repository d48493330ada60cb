// The autopilot drives the car through a row of gates, one active at a time.
#include "game/vehicle/Autopilot.h"

#include <gtest/gtest.h>

#include "platform/packages/vehicle/car_fixture.h"

namespace kb::game {
namespace {

// Lets the autopilot drive a simulated car to three gates in turn, where reaching one hides it and
// shows the next. The gates lie ahead, to the right and back to the left, so the car has to turn
// for them.
TEST(Autopilot, ReachesEachActiveTargetInTurn) {
  test::CarWorld world;
  auto& pilot = world.car->AddComponent<Autopilot>();
  const Vector3 gates[] = {{0, 0, 60}, {40, 0, 90}, {-30, 0, 40}};
  std::vector<GameObject*> targets;
  for (auto& g : gates) {
    auto& t = world.engine.CreateObject("Gate");
    t.setTag("CarArrowTarget");
    t.transform().setPosition(g);
    // True only for the first gate, as the list is still empty then.
    t.SetActive(targets.empty());
    targets.push_back(&t);
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    auto close = [&] {
      Vector3 d = world.position() - targets[i]->transform().position();
      // Only the distance on the ground counts.
      d.y = 0;
      return d.magnitude() < 5.0f;
    };
    float took = world.RunUntil(close, 40);
    ASSERT_LT(took, 40) << "gate " << i << " not reached; car at " << world.position().x << ","
                        << world.position().z;
    targets[i]->SetActive(false);
    if (i + 1 < targets.size()) targets[i + 1]->SetActive(true);
  }
  // The autopilot has taken the controls from the player.
  EXPECT_FALSE(world.controller->playerControlled);
  (void)pilot;
}

}  // namespace
}  // namespace kb::game
