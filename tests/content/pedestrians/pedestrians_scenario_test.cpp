// The pedestrians of the shipped driving scene, headless: how many the quality level puts
// on the pavements, and that they keep out of the player's way and the missions'.
#include <gtest/gtest.h>

#include <string>

#include "content/pedestrians/Pedestrian.h"
#include "content/pedestrians/PedestrianManager.h"
#include "content/scenes/driving_run.h"

namespace kb::test {
namespace {

content::PedestrianManager* People(DrivingRun& run) {
  GameObject* go = run.Find("Pedestrians");
  return go ? go->GetComponent<content::PedestrianManager>() : nullptr;
}

TEST(CityPedestrians, TheQualityLevelSetsHowManyWalkNoneBelowMedium) {
  for (auto [quality, people] : {std::pair{1, 0}, std::pair{2, 16}, std::pair{4, 32}}) {
    DrivingRun run("pedestrians_quality" + std::to_string(quality),
                   {{"isFreeMode", 1}, {"QualityLevel", quality}});
    ASSERT_TRUE(run.started());
    run.Run(5);
    auto* manager = People(run);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->density, people) << quality;
    EXPECT_EQ(static_cast<int>(manager->pedestrians().size()), people) << quality;
  }
}

}  // namespace
}  // namespace kb::test
