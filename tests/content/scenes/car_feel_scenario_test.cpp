// The player's car in the shipped driving scene, headless: it sounds, it marks the road
// and the camera keeps it in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/world/city_plan.h"
#include "driving_run.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/FollowCamera.h"
#include "game/vehicle/TyreMarks.h"
#include "platform/audio/audio.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace kb::test {
namespace {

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
    DrivingRun run("feel_sound" + std::to_string(sound), {{"SelectedLevel", 0}, {"Sound", sound}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    ASSERT_TRUE(run.Click(kObjectiveOk));
    run.Run(5);  // the autopilot drives off
    const std::vector<std::string> clips = PlayingClips(run.car());
    EXPECT_TRUE(Has(clips, "engine"));
    EXPECT_TRUE(Has(clips, "rolling"));
    AudioSource* engine =
        run.car().transform().Find("EngineSound")->gameObject().GetComponent<AudioSource>();
    ASSERT_NE(engine->outputAudioMixerGroup(), nullptr);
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
  car.GetComponent<game::Autopilot>()->setEnabled(false);
  controller.playerControlled = false;
  controller.input = {0, 0, 1, false};
  run.RunUntil([&] { return controller.speedKmh() < 1; }, 10);
  GameObject* marks = run.Find("TyreMarks");
  ASSERT_NE(marks, nullptr);
  EXPECT_GT(marks->GetComponent<game::TyreMarks>()->liveCount(), 10);
  EXPECT_EQ(marks->GetComponents<MeshRenderer>().size(), 1u);
  EXPECT_GT(marks->GetComponent<MeshFilter>()->mesh()->triangleCount(), 20);
}

// Parked across the pavement with its back 4 m from an office block's wall, the car would
// have the camera inside the building: the camera pulls in in front of it and sees the car.
TEST(CarFeel, TheCameraPullsInBeforeTheHousesBehindTheCar) {
  DrivingRun run("feel_camera", {{"SelectedLevel", 0}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  GameObject& car = run.car();
  car.GetComponent<game::Autopilot>()->setEnabled(false);
  CarController& controller = *car.GetComponent<CarController>();
  controller.playerControlled = false;
  controller.input = {0, 0, 0, true};
  // Level 1 starts in the right-hand lane of a street: find the houses beside it, and park
  // the car 4 m in front of their wall with its back to them.
  const Vector3 centre =
      car.transform().position() - car.transform().right() * content::city::kLaneOffset;
  GameObject* cam = run.engine().FindWithTag("MainCamera");
  ASSERT_NE(cam, nullptr);
  Physics& physics = *run.engine().services().physics;
  RaycastHit wall;
  Vector3 back;
  bool found = false;
  for (float side : {1.0f, -1.0f}) {
    back = car.transform().right() * side;
    if (physics.Raycast(centre + Vector3::up() * 2, back, wall, 40) && !wall.rigidbody) {
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found) << "no houses beside the street";
  const Vector3 at = centre + back * (wall.distance - 4.0f);
  car.transform().SetPositionAndRotation(at + Vector3::up() * 0.3f,
                                         Quaternion::LookRotation(-back));
  run.Run(1.0);
  const Vector3 carCentre = car.transform().position() + Vector3::up() * 0.8f;
  const Vector3 from = cam->transform().position();
  const float nearPlane = cam->GetComponent<Camera>()->nearClipPlane;
  RaycastHit hit;
  const Vector3 d = (carCentre - from).normalized();
  const bool hidden = physics.Linecast(from + d * nearPlane, carCentre, hit) &&
                      hit.rigidbody != car.GetComponent<Rigidbody>();
  EXPECT_FALSE(hidden) << "the view is blocked by " << hit.collider->gameObject().name();
  // In front of the houses' wall, not inside them.
  EXPECT_LT(Vector3::Dot(from - at, back), 4.0f);
  EXPECT_TRUE(cam->GetComponent<game::FollowCamera>()->blocked());
}

// The player holds the accelerator and turns right into the first junction of level 1 on the
// keyboard (the README's skid-mark script): the tyres squeal and leave marks.
TEST(CarFeel, ThrottleAndSteeringHeldIntoAJunctionLeaveMarks) {
  AppOptions o;
  o.backend = "headless";
  o.scene = "Gameplay";
  o.memoryPrefs = true;
  o.settingsPath = ::testing::TempDir() + "kerbside_feel_no_settings.json";
  o.quiet = true;
  o.seed = 5;
  o.inputText =
      "0.0 wait-scene Gameplay\n0.5 click GameplayCanvas/ObjectivePanel/Card/OKButton\n"
      "1.0 key-down Up\n5.8 key-down Right\n";
  content::Assets assets;
  Application app(o);
  ASSERT_TRUE(app.Start([&](Engine& e) { content::RegisterScenes(e, assets); }));
  bool squealed = false;
  while (app.engine().time().time() < 7.2f) {
    app.Frame();
    if (GameObject* car = app.engine().FindWithTag("Player"))
      squealed = squealed || Has(PlayingClips(*car), "skid");
  }
  GameObject* marks = app.engine().Find("TyreMarks");
  ASSERT_NE(marks, nullptr);
  EXPECT_GT(marks->GetComponent<game::TyreMarks>()->liveCount(), 20);
  EXPECT_TRUE(squealed);
}

}  // namespace
}  // namespace kb::test
