// The player's car in the shipped driving scene, headless: it sounds, it marks the road
// and the camera keeps it in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driving_run.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/TyreMarks.h"
#include "platform/audio/audio.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/render/render.h"

namespace kb::test {
namespace {

// Goes through the sources on the car and its children. A source that plays without a clip is
// skipped, since its name could not be read.
std::vector<std::string> PlayingClips(GameObject& car) {
  std::vector<std::string> out;
  for (AudioSource* s : car.GetComponentsInChildren<AudioSource>())
    if (s->isPlaying() && s->clip()) out.push_back(s->clip()->name());
  return out;
}

bool Has(const std::vector<std::string>& v, const std::string& name) {
  return std::find(v.begin(), v.end(), name) != v.end();
}

TEST(CarFeel, TheCarSoundsAsItDrivesAndGoesQuietWithTheSoundSwitchOff) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    // The switch is set in the prefs the run starts with, and each round gets its own run name:
    // feel_sound1, then feel_sound0.
    DrivingRun run("feel_sound" + std::to_string(sound), {{"SelectedLevel", 0}, {"Sound", sound}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    ASSERT_TRUE(run.Click(kObjectiveOk));
    run.Run(5);  // the autopilot drives off
    const std::vector<std::string> clips = PlayingClips(run.car());
    // Both clips must be playing in the silent round too: the switch acts on the mixer group's
    // gain, not on playback.
    EXPECT_TRUE(Has(clips, "engine"));
    EXPECT_TRUE(Has(clips, "rolling"));
    AudioSource* engine =
        run.car().transform().Find("EngineSound")->gameObject().GetComponent<AudioSource>();
    ASSERT_NE(engine->outputAudioMixerGroup(), nullptr);
    // Compares two truths, so one line serves both rounds: a gain above zero with sound 1, and
    // none with sound 0.
    EXPECT_EQ(engine->outputAudioMixerGroup()->effectiveGain() > 0, sound == 1);
  }
}

TEST(CarFeel, AHardStopLeavesSkidMarksDrawnInOneGo) {
  DrivingRun run("feel_marks", {{"SelectedLevel", 0}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  ASSERT_TRUE(run.Click(kObjectiveOk));
  run.Run(6);  // the autopilot gets the car going
  GameObject& car = run.car();
  CarController& controller = *car.GetComponent<CarController>();
  ASSERT_GT(controller.speedKmh(), 30);
  // The autopilot and the player's controls are switched off before the brake is set, so that the
  // input written here is what the car follows.
  car.GetComponent<game::Autopilot>()->setEnabled(false);
  controller.playerControlled = false;
  controller.input = {0, 0, 1, false};
  run.RunUntil([&] { return controller.speedKmh() < 1; }, 10);
  GameObject* marks = run.Find("TyreMarks");
  ASSERT_NE(marks, nullptr);
  EXPECT_GT(marks->GetComponent<game::TyreMarks>()->liveCount(), 10);
  EXPECT_EQ(marks->GetComponents<MeshRenderer>().size(), 1u);
  // Two triangles to a piece: the least count passed above, 11 pieces, gives 22.
  EXPECT_GT(marks->GetComponent<MeshFilter>()->mesh()->triangleCount(), 20);
}

}  // namespace
}  // namespace kb::test
