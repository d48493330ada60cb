// The driving screen's switches on the built scene: the control switch through its four
// schemes (the on-screen steering and pedals each scheme shows, and its label), and the
// camera views by the camera button and the C key, kept across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driving_run.h"
#include "game/vehicle/CameraViews.h"
#include "game/vehicle/FollowCamera.h"
#include "platform/input/input_state.h"
#include "platform/packages/vehicle/steering_settings.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/ui.h"

namespace kb::test {
namespace {

// Runs the shipped driving scene headless, once per DrivingRun, and checks what the player would
// see. Each test stores settings first, since the scene is started inside the DrivingRun
// constructor, then clicks widgets by path or sets key state, steps frames, and reads back
// widgets, components and preferences. Game time moves only while Run or RunUntil is stepping, so
// a check made straight after a call tests what that call did by itself. SteeringSettings is
// static state, outside the run object that the other checks go through.
constexpr const char* kSwitch = "GameplayCanvas/Hud/ControlSwitch";
constexpr const char* kControls = "GameplayCanvas/DrivingControls/";

TEST(DrivingScreen, TheControlSwitchCyclesFourSchemesWithTheirControlsAndLabel) {
  DrivingRun run("control_switch", {{"SelectedLevel", 0}, {"UnlockedLevels", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  ASSERT_TRUE(run.Click("GameplayCanvas/ObjectivePanel/Card/OKButton"));
  const Text* label = run.Find(std::string(kSwitch) + "/Name")->GetComponent<Text>();
  ASSERT_TRUE(label);
  // Rows stand in click order from the starting BUTTONS scheme, so the fourth click also proves
  // that the cycle wraps round. TILT and AUTO RACE set the same two steering flags; only the label
  // and the pedals tell them apart, with Gas giving way to Brake2. Brake has no column because it
  // must show in all four.
  struct Scheme {
    const char* name;
    bool tilt, wheel;
    bool arrows, wheelShown, gas, secondBrake;
  } schemes[] = {{"WHEEL", false, true, false, true, true, false},
                 {"TILT", true, false, false, false, true, false},
                 {"AUTO RACE", true, false, false, false, false, true},
                 {"BUTTONS", false, false, true, false, true, false}};
  // No control scheme is stored for this run, so this checks the default. The order of the table
  // above depends on it.
  EXPECT_EQ(label->text, "BUTTONS");
  EXPECT_TRUE(run.Shown(std::string(kControls) + "Left"));
  for (const Scheme& s : schemes) {
    ASSERT_TRUE(run.Click(kSwitch));
    run.Run(0.1);
    EXPECT_EQ(label->text, s.name);
    EXPECT_EQ(SteeringSettings::tiltSteering, s.tilt) << s.name;
    EXPECT_EQ(SteeringSettings::wheelSteering, s.wheel) << s.name;
    EXPECT_EQ(run.Shown(std::string(kControls) + "Left"), s.arrows) << s.name;
    EXPECT_EQ(run.Shown(std::string(kControls) + "Right"), s.arrows) << s.name;
    EXPECT_EQ(run.Shown(std::string(kControls) + "SteeringWheel"), s.wheelShown) << s.name;
    EXPECT_EQ(run.Shown(std::string(kControls) + "Gas"), s.gas) << s.name;
    EXPECT_EQ(run.Shown(std::string(kControls) + "Brake2"), s.secondBrake) << s.name;
    EXPECT_TRUE(run.Shown(std::string(kControls) + "Brake")) << s.name;
  }
}

TEST(DrivingScreen, TheCameraButtonAndTheCKeyCycleTheViewsAndTheChoiceIsKept) {
  const char* kButton = "GameplayCanvas/Hud/CameraButton";
  {
    DrivingRun run("camera_views", {{"SelectedLevel", 0}, {"UnlockedLevels", 1}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    run.Click("GameplayCanvas/ObjectivePanel/Card/OKButton");
    run.Run(1.0);
    GameObject* cam = run.engine().FindWithTag("MainCamera");
    ASSERT_TRUE(cam);
    auto* views = cam->GetComponent<game::CameraViews>();
    ASSERT_TRUE(views);
    const Text* label = run.Find(std::string(kButton) + "/Name")->GetComponent<Text>();
    EXPECT_EQ(views->view(), game::CameraViews::kChase);
    EXPECT_EQ(label->text, "CHASE");
    Transform& car = run.car().transform();
    // Where the camera stands in each view, in the car's own frame.
    auto local = [&] { return car.InverseTransformPoint(cam->transform().position()); };
    EXPECT_LT(local().z, -3.0f) << "behind the car";
    // Kept to compare with the high view later, after the cabin view has put its own field of view
    // on the same camera.
    const float chaseFov = cam->GetComponent<Camera>()->fieldOfView;

    ASSERT_TRUE(run.Click(kButton));
    run.Run(0.2);
    EXPECT_EQ(views->view(), game::CameraViews::kCabin);
    EXPECT_EQ(label->text, "CABIN");
    // This position is relative to CameraRig, while local() is relative to the car. The two can be
    // compared only while the rig sits at the car's origin, unturned and unscaled.
    const Vector3 eyes = car.Find("CameraRig/CabinView")->localPosition();
    EXPECT_LT(Vector3::Distance(local(), eyes), 0.05f) << "at the driver's eyes";
    EXPECT_LT(cam->GetComponent<Camera>()->nearClipPlane, 0.1f) << "the wheel is not clipped";
    EXPECT_EQ(cam->GetComponent<Camera>()->fieldOfView, views->cabinFieldOfView);
    // A screen narrower than 16:9 sees as far to the sides; a wider one as far up and down.
    const auto across = [&](float aspect) {
      // Half the horizontal angle, in radians, from a vertical field of view in degrees; 57.29578
      // is degrees per radian. To keep it equal, a 4:3 screen needs a taller view: 60 degrees at
      // 16:9 gives tan 30 * 16/9 = 1.026, and 1.026 / (4/3) = 0.770 is the tangent of half of
      // about 75 degrees.
      return std::atan(std::tan(views->CabinFieldOfView(aspect) * 0.5f / 57.29578f) * aspect);
    };
    EXPECT_NEAR(across(4.0f / 3), across(16.0f / 9), 1e-4f);
    EXPECT_EQ(views->CabinFieldOfView(21.0f / 9), views->cabinFieldOfView);
    // Over the bonnet the arrow would fill the windscreen: it floats well ahead instead.
    Transform* arrow = car.Find("CarArrow");
    ASSERT_TRUE(arrow);
    EXPECT_GT(arrow->localPosition().z - eyes.z, 5.0f) << "the arrow out over the road";

    // C: the high view, there at once and looking down a little ahead of the car.
    run.engine().services().input->KeyDown("C");
    // The key stays down for two sixtieths of a second and must still count as one press: cabin to
    // high, not on round to chase. The position checks below follow without more frames, so a
    // camera that eased into the high view would fail them.
    run.Run(2.0 / 60);
    run.engine().services().input->KeyUp("C");
    EXPECT_EQ(views->view(), game::CameraViews::kHigh);
    EXPECT_EQ(label->text, "HIGH");
    EXPECT_GT(local().y, 10.0f) << "high above";
    EXPECT_LT(local().z, -14.0f) << "and far behind";
    run.Run(0.5);
    Vector3 ahead = car.forward();
    ahead.y = 0;
    const Vector3 lookAt = car.position() + ahead.normalized() * 4.0f;
    // A dot product of 0.995 allows about 5.7 degrees between the camera's direction and the point
    // 4 units ahead of the car. That point is level with the car's origin because the forward
    // vector is flattened first.
    EXPECT_GT(Vector3::Dot(cam->transform().forward(),
                           (lookAt - cam->transform().position()).normalized()),
              0.995f);
    EXPECT_EQ(run.prefs().GetInt("CameraView"), 2);
    EXPECT_EQ(cam->GetComponent<Camera>()->fieldOfView, chaseFov) << "the outside views' own";
    EXPECT_LT(arrow->localPosition().z, 2.5f) << "the arrow back over the bonnet";
    EXPECT_GT(cam->GetComponent<Camera>()->nearClipPlane, 0.1f);
  }
  // The next run starts in the view the player left; a stored value no view has reads as
  // the chase view.
  for (auto [stored, view] :
       {std::pair{1, game::CameraViews::kCabin}, std::pair{3, game::CameraViews::kChase}}) {
    // The number in the name gives each run its own settings file. 3 is one past the high view's
    // stored 2, so it tests the edge of the valid range. The objective is not dismissed here: the
    // stored view has to apply without that.
    DrivingRun again("camera_views_kept" + std::to_string(stored), {{"CameraView", stored}});
    ASSERT_TRUE(again.started());
    again.Run(0.5);
    GameObject* cam = again.engine().FindWithTag("MainCamera");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->GetComponent<game::CameraViews>()->view(), view) << "stored " << stored;
    // The follow camera has the view only in the chase view.
    EXPECT_EQ(cam->GetComponent<game::FollowCamera>()->enabled(), view == game::CameraViews::kChase)
        << "stored " << stored;
  }
}

// The back key under the pause panel's advert closes the advert and nothing else; the next
// press opens the exit dialog.
TEST(DrivingScreen, TheBackKeyUnderAnAdvertClosesTheAdvertOnly) {
  DrivingRun run("back_under_advert", {{"SelectedLevel", 0}, {"UnlockedLevels", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  ASSERT_TRUE(run.Click("GameplayCanvas/ObjectivePanel/Card/OKButton"));
  // An advert may cover the screen at this point, and the one under test must be the one that
  // pausing brings up.
  ASSERT_TRUE(run.RunUntil([&] { return !run.Shown("Adverts/Interstitial"); }, 5.0));
  run.Run(3.0);  // the next advert loads
  ASSERT_TRUE(run.Click("GameplayCanvas/Hud/PauseButton"));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("Adverts/Interstitial"); }, 1.0));
  // Frames run after the release as well as after the press, so that the second call is seen as a
  // new press and not as the same key still held.
  auto back = [&] {
    run.engine().services().input->KeyDown("Escape");
    run.Run(2.0 / 60);
    run.engine().services().input->KeyUp("Escape");
    run.Run(2.0 / 60);
  };
  back();
  EXPECT_FALSE(run.Shown("Adverts/Interstitial")) << "the advert took the key";
  EXPECT_FALSE(run.Shown("GameplayCanvas/ExitDialog")) << "nothing opened underneath";
  EXPECT_TRUE(run.Shown("GameplayCanvas/PausePanel"));
  back();
  EXPECT_TRUE(run.Shown("GameplayCanvas/ExitDialog"));
}

// Whether two screen rectangles share any pixel.
bool Overlap(const UiRect& a, const UiRect& b) {
  // The comparisons are strict, so rectangles that only touch do not overlap: spans 0 to 10 and 10
  // to 20 fail on 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DrivingScreen, InTheCabinViewTheSpeedometerClearsTheWheelAndTheCoinCounter) {
  const char* kSpeedometer = "GameplayCanvas/Hud/Speedometer";
  {
    DrivingRun run("cabin_speedometer", {{"SelectedLevel", 0}, {"UnlockedLevels", 1}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    run.Click("GameplayCanvas/ObjectivePanel/Card/OKButton");
    GameObject* cam = run.engine().FindWithTag("MainCamera");
    ASSERT_TRUE(cam);
    auto* speedometer = run.Find(kSpeedometer)->GetComponent<RectTransform>();
    // Taken before the view changes; it serves both as the place that would hit the wheel and as
    // the place to return to.
    const UiRect home = speedometer->screenRect();
    cam->GetComponent<game::CameraViews>()->SetView(game::CameraViews::kCabin);
    run.Run(0.2);
    // The wheel's rim on screen, from points round it (the rim lies in its local XZ plane).
    Transform* wheel = run.car().transform().Find("Cabin/SteeringWheel");
    ASSERT_TRUE(wheel);
    const Camera* camera = cam->GetComponent<Camera>();
    // The bounds start inside out, so the first point sets all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 16; ++i) {
      const float a = i * 2 * Mathf::PI / 16;
      const Vector3 p = camera->WorldToScreenPoint(
          wheel->TransformPoint({0.2f * std::cos(a), 0, 0.2f * std::sin(a)}));
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
      y1 = std::max(y1, p.y);
    }
    // A box round the rim also takes in corners the round wheel leaves empty, so keeping clear of
    // it is stricter than keeping clear of the wheel. The comparison needs WorldToScreenPoint and
    // screenRect to measure pixels from the same corner.
    const UiRect rim{x0, y0, x1 - x0, y1 - y0};
    // Without this overlap the next check would pass even if the speedometer never moved.
    EXPECT_TRUE(Overlap(home, rim)) << "where it stands in the chase view is on the wheel";
    const UiRect cabin = speedometer->screenRect();
    EXPECT_FALSE(Overlap(cabin, rim)) << "the speedometer on the wheel";
    const UiRect coins =
        run.Find("GameplayCanvas/Hud/CoinSlot")->GetComponent<RectTransform>()->screenRect();
    EXPECT_FALSE(Overlap(cabin, coins)) << "the speedometer on the coin counter";
    EXPECT_GE(cabin.x, 0.0f);
    EXPECT_LE(cabin.y + cabin.height, static_cast<float>(camera->pixelHeight())) << "on screen";

    cam->GetComponent<game::CameraViews>()->SetView(game::CameraViews::kHigh);
    // No frame runs after SetView, so the speedometer must be back by the time that call returns.
    EXPECT_EQ(speedometer->screenRect(), home) << "back in its place outside the cabin";
  }
}

TEST(DrivingScreen, AtNightTheDashboardLightsTheCabinAndTheDriversHands) {
  for (int mode : {0, 1}) {
    DrivingRun run(mode ? "cabin_night" : "cabin_day",
                   {{"SelectedLevel", 0}, {"UnlockedLevels", 1}, {"SelectedMode", mode}});
    ASSERT_TRUE(run.started());
    run.Run(0.5);
    for (const char* part : {"Cabin", "Cabin/SteeringWheel", "Cabin/Driver/LeftUpperArm",
                             "Cabin/Driver/LeftUpperArm/LeftForearm/LeftHand"}) {
      Transform* t = run.car().transform().Find(part);
      ASSERT_TRUE(t) << part;
      const MeshRenderer* r = t->gameObject().GetComponent<MeshRenderer>();
      ASSERT_TRUE(r && r->sharedMaterial()) << part;
      // A missing map, or one that is not a Texture2D, gives null and counts as black: right by
      // day, a failure at night.
      auto glow =
          std::dynamic_pointer_cast<Texture2D>(r->sharedMaterial()->GetTexture("_EmissionMap"));
      // One texel stands for the whole map, so the check relies on that corner being lit when the
      // part is.
      const Color c = glow ? glow->GetPixel(0, 0) : Color::black();
      const float lit = (c.r + c.g + c.b) / 3;
      if (mode)
        EXPECT_GT(lit, 0.02f) << part << " glows at night";
      else
        EXPECT_LT(lit, 0.005f) << part << " gives off nothing by day";
    }
  }
}

}  // namespace
}  // namespace kb::test
