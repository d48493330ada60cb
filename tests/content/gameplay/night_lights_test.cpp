// The driving scene's lights follow the day/night choice each time it changes, not only
// when the scene starts: the sky's hour, the emission textures of the lamps, windows and
// headlights, and the traffic's lamps.
#include <gtest/gtest.h>

#include "content/gameplay/NightLights.h"
#include "content/scenes/driving_run.h"
#include "content/traffic/traffic_models.h"
#include "platform/packages/sky/sky_system.h"

namespace kb::test {
namespace {

TEST(NightLights, TheLampsTheWindowsTheSkyAndTheTrafficFollowEveryChangeOfTheChoice) {
  DrivingRun run("night_lights", {{"isFreeMode", 1}, {"SelectedMode", 0}}, "", "Gameplay", 4);
  ASSERT_TRUE(run.started());
  run.Run(1);
  GameObject* go = run.Find("NightLights");
  ASSERT_NE(go, nullptr);
  auto* lights = go->GetComponent<content::NightLights>();
  ASSERT_NE(lights, nullptr);
  const content::NightSwitch& sw = lights->lights;
  ASSERT_FALSE(sw.materials.empty());
  auto* sky = run.Find("Sky")->GetComponent<SkySystem>();
  const Color dayLamps = lights->traffic->lamps->color();
  auto expect = [&](bool night, const char* when) {
    EXPECT_EQ(lights->night(), night) << when;
    EXPECT_FLOAT_EQ(sky->hour, night ? 20.0f : 13.0f) << when;
    for (size_t i = 0; i < sw.materials.size(); ++i)
      EXPECT_EQ(sw.materials[i]->GetTexture("_EmissionMap"), night ? sw.night[i] : sw.day[i])
          << when << ": material " << i;
    EXPECT_EQ(lights->traffic->lamps->color() == dayLamps, !night) << when;
  };
  expect(false, "by day");
  for (int mode : {1, 0, 2}) {
    run.prefs().SetInt("SelectedMode", mode);
    run.Run(0.1);
    expect(mode != 0, mode ? "after the switch to night" : "after the switch back to day");
  }
}

}  // namespace
}  // namespace kb::test
