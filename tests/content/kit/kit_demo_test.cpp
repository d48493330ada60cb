// The kit car's test track played headless as the game runs it (--scene KitDemo): the
// driven car pulls away laying skid marks that each vanish the frame they turn five seconds
// old, changes up through its gears with the dashboard needles moving, and crashes into the
// wall with a crash sound; C runs through every camera slot; H hides the help; Escape quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/kit/test_track.h"
#include "content/scenes.h"
#include "game/vehicle/kit/GearBox.h"
#include "game/vehicle/kit/cameraControl.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/collisionSound.h"
#include "game/vehicle/kit/help.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "support/temp_dir.h"

namespace kb::test {
namespace {

// Runs the whole application without a window. Run, RunUntil and Tap all advance through Frame, so
// a watcher added by a test sees each frame after that, however the test moves time on.
class KitDemoRun {
 public:
  KitDemoRun() {
    AppOptions o;
    o.backend = "headless";
    o.scene = content::kKitDemoScene;
    o.memoryPrefs = true;
    o.settingsPath = dir_.file("settings.json");  // none: the built-in settings
    o.quiet = true;
    // A fixed seed, so that what the run draws at random does not differ from one run to the next.
    o.seed = 3;
    app_ = std::make_unique<Application>(o);
    started_ = app_->Start([this](Engine& e) { content::RegisterScenes(e, assets_); });
    if (started_) Run(1.0);  // the scene is built and the cars have settled
  }
  bool started() const { return started_; }
  Engine& engine() { return app_->engine(); }
  InputState& input() { return app_->input(); }
  // The engine's own time, not the wall clock: durations in these tests are game seconds, however
  // fast the machine is.
  double now() { return engine().time().timeAsDouble(); }
  /// One frame, then `each`; false once the run has stopped.
  bool Frame() {
    // When the application stops, the watchers are skipped for that frame. They run in the order
    // they were added, and none may add another while running, since that would upset the loop
    // over the vector.
    if (!app_->Frame()) return false;
    for (auto& f : watchers_) f();
    return true;
  }
  void Run(double seconds) {
    const double end = now() + seconds;
    // The small margin absorbs rounding in the summed frame times. At 60 frames a second, a sum
    // that ends a hair under 1.0 after 60 frames would otherwise cost a 61st.
    while (now() < end - 1e-6 && Frame()) {
    }
  }
  // The condition is tested before the time limit, so one that comes true in the very last frame
  // still counts. False means either that the time ran out or that the run stopped.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    const double end = now() + seconds;
    while (!done()) {
      if (now() >= end || !Frame()) return false;
    }
    return true;
  }
  // Takes two frames, one with the key down and one with it up, so the next tap of the same key is
  // a new press. Watchers run in both.
  void Tap(const char* key) {
    input().KeyDown(key);
    Frame();
    input().KeyUp(key);
    Frame();
  }
  GameObject& Get(const std::string& path) {
    GameObject* go = engine().Find(path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  std::vector<std::function<void()>> watchers_;

 private:
  // The order matters: members are destroyed from the last to the first, so the application goes
  // before the assets that its scene callback refers to and before the settings folder.
  kb::test::TempDir dir_;
  content::Assets assets_;
  std::unique_ptr<Application> app_;
  bool started_ = false;
};

// Every skid-mark piece from the frame it appears to the frame it is gone.
struct MarkLife {
  // A Ref rather than a bare pointer, so that the piece can still be asked about after the engine
  // has destroyed it.
  Ref<GameObject> mark;
  double born = 0;
  // Stays at -1 for a piece that is still there when the test ends.
  double died = -1;
  float alphaAtEnd = -1;
};

// Watchers gather maxima and flags over the whole drive, and the checks come after it, because
// gears, needles and sounds pass through the values of interest only for moments.
TEST(KitDemo, PullsAwaySkiddingChangesUpAndCrashesIntoTheWall) {
  KitDemoRun run;
  ASSERT_TRUE(run.started());
  GameObject& carObj = run.Get("KitCar");
  game::car& kit = *carObj.GetComponent<game::car>();
  game::GearBox& gears = *carObj.GetComponent<game::GearBox>();
  game::collisionSound& crash = *carObj.GetComponent<game::collisionSound>();
  EXPECT_TRUE(kit.controlled);
  EXPECT_FALSE(run.Get("ParkedKitCar").GetComponent<game::car>()->controlled);
  EXPECT_TRUE(kit.braked) << "held at the start";

  std::vector<MarkLife> marks;
  // First updates the pieces already known, then looks for new ones, so a piece is born in the
  // first frame it is seen and dies in the first frame it is missing.
  run.watchers_.push_back([&] {
    const double t = run.now();
    for (MarkLife& m : marks) {
      if (m.died >= 0) continue;
      if (!m.mark || m.mark->destroyed()) {
        m.died = t;
      } else {
        // Overwritten each frame while the piece lives, so what remains is its alpha in the last
        // frame before it went; a fade would show here.
        m.alphaAtEnd = m.mark->GetComponent<MeshRenderer>()->sharedMaterial()->color().a;
      }
    }
    for (GameObject* o : run.engine().AllObjects()) {
      if (!o || o->destroyed() || o->name() != "Mark") continue;
      bool known = false;
      for (const MarkLife& m : marks) known = known || m.mark.get() == o;
      if (!known) marks.push_back({Ref<GameObject>(*o), t});  // laid in this frame
    }
  });

  // Needle angles and gears along the way.
  GameObject& speedNeedle = *gears.pointerSpeed;
  GameObject& revNeedle = *gears.pointerRPM;
  float mostSpeedTurn = 0;
  int topGear = gears.currentGear;
  bool shifted = false;
  float mostRevTurn = 0;
  bool crashed = false;
  float crashSpeed = 0;
  // The car's four sounds: engine, skid, rolling, bump.
  std::vector<AudioSource*> sounds = run.Get("KitCar/Sounds").GetComponents<AudioSource>();
  ASSERT_EQ(sounds.size(), 4u);
  bool skidHeard = false, skidWithoutSkidding = false, enginePitchFollows = true;
  float mostRolling = 0;
  run.watchers_.push_back([&] {
    bool skidding = false;
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
      skidding = skidding ||
                 carObj.transform().Find(w)->gameObject().GetComponent<game::skidMarks>()->skid;
    skidHeard = skidHeard || (skidding && sounds[1]->isPlaying());
    // Checked frame by frame: the sound has to stop in the same frame in which no wheel skids any
    // longer, and a single late frame fails the test.
    skidWithoutSkidding = skidWithoutSkidding || (!skidding && sounds[1]->isPlaying());
    // Once false it stays false, so the pitch must match in each frame watched. A gearbox pitch of
    // 1.2, for example, calls for an engine sound at 0.6.
    enginePitchFollows =
        enginePitchFollows && std::fabs(sounds[0]->pitch() - gears.currentPitch * 0.5f) < 1e-4f;
    mostRolling = std::max(mostRolling, sounds[2]->volume());
  });
  run.watchers_.push_back([&] {
    topGear = std::max(topGear, gears.currentGear);
    shifted = shifted || gears.shiftinGear;
    // Both needles are measured from this pose. The angle between two rotations has no sign and
    // goes no higher than 180 degrees, so it tells how far a needle is from rest, not which way it
    // turned.
    const Quaternion rest = Quaternion::Euler(0, -90, 0);
    mostSpeedTurn =
        std::max(mostSpeedTurn, Quaternion::Angle(rest, speedNeedle.transform().localRotation()));
    mostRevTurn =
        std::max(mostRevTurn, Quaternion::Angle(rest, revNeedle.transform().localRotation()));
    // Needs a hit above middleDamage and the sound playing in the same frame. If the hit is
    // silent, crashed stays false and the next frame is tried, so RunUntil below waits for a crash
    // that is heard.
    if (crash.impactSpeed > crash.middleDamage && !crashed) {
      crashed = crash.colAudio->isPlaying();
      crashSpeed = crash.impactSpeed;
    }
  });

  run.input().KeyDown("Up");
  run.Run(1.0);
  EXPECT_FALSE(kit.braked);
  EXPECT_FALSE(marks.empty()) << "the rear wheels spin pulling away";
  ASSERT_TRUE(run.RunUntil([&] { return crashed; }, 20))
      << "car at z " << carObj.transform().position().z;
  EXPECT_GT(crashSpeed, crash.middleDamage);
  EXPECT_GT(carObj.transform().position().z, 130) << "stopped by the wall at the straight's end";
  EXPECT_GE(topGear, 3);
  EXPECT_TRUE(shifted);
  EXPECT_GT(mostSpeedTurn, 45) << "the speedometer shows the speed";
  EXPECT_GT(mostRevTurn, 30) << "the rev counter climbs through each gear";
  EXPECT_TRUE(skidHeard) << "the skid sound plays while the rear tyres spin";
  EXPECT_FALSE(skidWithoutSkidding);
  EXPECT_TRUE(enginePitchFollows) << "the engine sings at half the gearbox's pitch";
  EXPECT_TRUE(sounds[0]->isPlaying());
  EXPECT_NEAR(mostRolling, 0.7f, 0.02f) << "the rolling sound up to its limit";

  // Every piece laid pulling away goes the frame it turns five seconds old, unfaded.
  run.input().KeyUp("Up");
  // Longer than the five seconds a piece lasts, so those laid before the key was released have
  // time to vanish.
  run.Run(6.0);
  int judged = 0;
  for (const MarkLife& m : marks) {
    // Pieces laid later may still be lying there and have no end to judge.
    if (m.died < 0) continue;
    ++judged;
    // Half a frame, about 0.008 s, is the tolerance; a piece that went one frame early or late
    // would be off by about 0.017 s and fail.
    EXPECT_NEAR(m.died - m.born, 5.0, 0.5 / 60) << "a piece born at " << m.born;
    EXPECT_FLOAT_EQ(m.alphaAtEnd, 0.6f);
  }
  // Guards against a pass in which hardly any piece was there to be judged.
  EXPECT_GT(judged, 5);
}

TEST(KitDemo, JumpsTheRampWithABumpWhileTheParkedCarStaysSilent) {
  KitDemoRun run;
  ASSERT_TRUE(run.started());
  GameObject& carObj = run.Get("KitCar");
  // Lined up with the ramp, 40 m short of it.
  carObj.transform().setPosition({-10, 0.15f, 20});
  // Lets the car come to rest after being moved, so that the drop is not taken for the ramp's bump
  // by the watcher added next.
  run.Run(0.5);
  std::vector<AudioSource*> sounds = run.Get("KitCar/Sounds").GetComponents<AudioSource>();
  float highest = 0;
  bool bumped = false, bumpHeard = false;
  run.watchers_.push_back([&] {
    highest = std::max(highest, carObj.transform().position().y);
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
      bumped =
          bumped || carObj.transform().Find(w)->gameObject().GetComponent<game::skidMarks>()->bump;
    // Since bumped stays set, the sound may start a few frames after the wheels unload, but one
    // playing before any bump does not count.
    bumpHeard = bumpHeard || (bumped && sounds[3]->isPlaying());
  });
  run.input().KeyDown("Up");
  run.Run(6);
  EXPECT_GT(highest, 1.5f) << "off the ramp's top";
  EXPECT_GT(carObj.transform().position().z, 75) << "and on past it";
  EXPECT_TRUE(bumped) << "the wheels unload leaving the ramp";
  EXPECT_TRUE(bumpHeard);
  for (AudioSource* s : run.Get("ParkedKitCar/Sounds").GetComponents<AudioSource>())
    EXPECT_FALSE(s->isPlaying()) << "the parked car makes no engine or tyre sounds";
}

TEST(KitDemo, KnocksOverTheSlalomConesInItsWay) {
  KitDemoRun run;
  ASSERT_TRUE(run.started());
  GameObject& carObj = run.Get("KitCar");
  carObj.transform().setPosition({8, 0.15f, 5});  // lined up with the slalom
  run.Run(0.3);
  GameObject& first = run.Get("Track/Slalom/Cone");
  // Copied before the car sets off, to measure afterwards how far the cone was thrown.
  const Vector3 at = first.transform().position();
  run.input().KeyDown("Up");
  run.Run(3);
  // The angle between the cone's own up and the world's: 0 when standing, 90 when lying on its
  // side, so above 45 it is nearer to lying than standing.
  const float tilt = Vector3::Angle(first.transform().up(), Vector3::up());
  EXPECT_GT(Vector3::Distance(first.transform().position(), at), 1.0f);
  EXPECT_GT(tilt, 45) << "knocked over";
}

TEST(KitDemo, SlidesOnTheSkidPadAndTheFrontTyresMarkItToo) {
  KitDemoRun run;
  ASSERT_TRUE(run.started());
  GameObject& carObj = run.Get("KitCar");
  carObj.transform().setPosition({32, 0.15f, 30});  // short of the pad's south-west edge
  run.Run(0.3);
  // A front tyre marks the road only when it slides sideways (only rear tyres spin).
  bool frontSlid = false;
  run.watchers_.push_back([&] {
    for (const char* w : {"WheelFL", "WheelFR"})
      frontSlid = frontSlid ||
                  carObj.transform().Find(w)->gameObject().GetComponent<game::skidMarks>()->skid;
  });
  run.input().KeyDown("Up");
  run.Run(2.5);
  // Up stays held throughout, so the car is still under power as it steers, and the brake is added
  // on top of both.
  run.input().KeyDown("Right");  // full lock onto the pad, then the brake
  run.Run(2.5);
  run.input().KeyDown("Space");
  run.Run(1.5);
  EXPECT_TRUE(frontSlid);
  // Measured from the pad's centre, with 4 m beyond its radius allowed.
  EXPECT_LT(Vector3::Distance(carObj.transform().position(), content::track::kSkidPad),
            content::track::kSkidPadRadius + 4)
      << "on the pad";
}

TEST(KitDemo, SteersRightOnItsFrontWheelsWithTheWheelModelsOnTheColliders) {
  KitDemoRun run;
  ASSERT_TRUE(run.started());
  GameObject& carObj = run.Get("KitCar");
  game::car& kit = *carObj.GetComponent<game::car>();
  run.input().KeyDown("Up");
  run.input().KeyDown("Right");
  run.Run(2.5);
  const Vector3 heading = carObj.transform().forward();
  // The car starts out facing +Z, where x is 0. The forward vector has length 1, so 0.2 means a
  // turn of at least about 12 degrees.
  EXPECT_GT(heading.x, 0.2f) << "turned to the right of +Z";
  EXPECT_GT(kit.steerAngle, 0);
  EXPECT_GT(kit.steerWheelAngle, 90) << "the cabin wheel turns far";
  const struct {
    WheelCollider* collider;
    GameObject* model;
  } wheels[] = {{kit.WheelFrontLeft.get(), kit.wheelFL.get()},
                {kit.WheelFrontRight.get(), kit.wheelFR.get()},
                {kit.WheelRearLeft.get(), kit.wheelRL.get()},
                {kit.WheelRearRight.get(), kit.wheelRR.get()}};
  for (const auto& w : wheels) {
    Vector3 pos;
    Quaternion rot;
    w.collider->GetWorldPose(pos, rot);
    EXPECT_LT(Vector3::Distance(w.model->transform().position(), pos), 0.005f) << w.model->name();
    // The axle as the collider has it, steered; the spin about it runs a physics step behind.
    EXPECT_GT(Vector3::Dot(w.model->transform().right(), rot * Vector3::right()), 0.999f)
        << w.model->name();
  }
  // Only the front wheels steer; the rear collider must keep an angle of exactly 0.
  EXPECT_EQ(kit.WheelRearLeft->steerAngle, 0);
}

TEST(KitDemo, CCyclesEveryCameraSlotHTogglesHelpAndEscapeQuits) {
  KitDemoRun run;
  ASSERT_TRUE(run.started());
  GameObject& carObj = run.Get("KitCar");
  game::car& kit = *carObj.GetComponent<game::car>();
  Transform& cam = run.engine().FindWithTag("MainCamera")->transform();
  Transform& look = run.Get("KitCar/LookPoint").transform();
  ASSERT_EQ(kit.cams.size(), 3u);
  // The views are checked with the car on the move, so a camera that was placed once and does not
  // follow would be left behind.
  run.input().KeyDown("Up");
  run.Run(2.0);

  // 0: the chase view behind the car at the look point's height.
  EXPECT_EQ(kit.i, 0);
  EXPECT_LT(cam.position().z, look.position().z - 5);
  EXPECT_NEAR(cam.position().y, look.position().y + 1.0f, 0.05f);
  // 1: the cabin, with the driver's hands.
  run.Tap("C");
  // Tap has already run two frames, enough for the camera to be in its new place when the position
  // is compared.
  EXPECT_EQ(kit.i, 1);
  EXPECT_TRUE(kit.hands->activeSelf());
  EXPECT_LT(Vector3::Distance(cam.position(), kit.cams[1]->transform().position()), 1e-3f);
  // 2: the orbit round the look point.
  run.Tap("C");
  EXPECT_EQ(kit.i, 2);
  EXPECT_FALSE(kit.hands->activeSelf());
  auto* orbit = kit.cams[2]->GetComponent<game::cameraControl>();
  ASSERT_NE(orbit, nullptr);
  run.Run(0.5);
  // The orbit is judged by its distance alone, since the direction it looks from is free.
  EXPECT_NEAR(Vector3::Distance(cam.position(), look.position()), orbit->distance, 1e-2f);
  // And back to the chase view.
  run.Tap("C");
  EXPECT_EQ(kit.i, 0);
  run.Run(0.2);
  EXPECT_LT(cam.position().z, look.position().z - 5);

  auto* box = run.Get("Help").GetComponent<game::help>();
  EXPECT_FALSE(box->hide);
  run.Tap("H");
  EXPECT_TRUE(box->hide);

  run.input().KeyDown("Escape");
  bool stopped = false;
  // Quitting may take effect a frame or more after the key is seen, so up to three frames are
  // allowed; Frame returning false is what marks the end.
  for (int k = 0; k < 3 && !stopped; ++k) stopped = !run.Frame();
  EXPECT_TRUE(stopped) << "Escape ends the run";
}

}  // namespace
}  // namespace kb::test
