// The driving screen laid out on the built scene: the HUD stays clear of an advert banner
// wherever the banner stands and of itself, and every panel's parts keep apart inside it,
// at 16:9, 4:3 and 21:9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/gameplay/hud_feedback.h"
#include "content/gameplay/minimap.h"
#include "content/scenes/driving_run.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/CameraViews.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/input/input_state.h"
#include "platform/packages/ads/ad_overlay.h"
#include "platform/packages/ads/ad_service.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_system.h"

namespace kb::test {
namespace {

struct Screen {
  const char* name;
  Vector2 pixels;
};
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"4:3", {1440, 1080}}, {"21:9", {2520, 1080}}};

const AdPosition kBannerPositions[] = {
    AdPosition::Top,        AdPosition::Bottom,      AdPosition::TopLeft, AdPosition::TopRight,
    AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center};

// What the driving screen shows while driving.
const std::vector<std::string> kHud = {
    "Hud/CoinSlot",           "Hud/CheckpointSlot", "Hud/TimeSlot",
    "Hud/HurryText",          "Hud/PauseButton",    "Hud/ControlSwitch",
    "Hud/ControlSwitch/Name", "Hud/CameraButton",   "Hud/CameraButton/Name",
    "Hud/Speedometer",        "Hud/Minimap"};
// The on-screen controls, all of them (one scheme shows some at a time).
const std::vector<std::string> kControls = {
    "DrivingControls/Left",         "DrivingControls/Right",     "DrivingControls/Gas",
    "DrivingControls/Brake",        "DrivingControls/Handbrake", "DrivingControls/Brake2",
    "DrivingControls/SteeringWheel"};
// The messages it shows for a moment while driving.
const std::vector<std::string> kMessages = {"PickDropHint", "SpeedTrapMessage", "ParkingRing",
                                            "Hud/Notice"};
// The panels, each a shade with a card whose parts must keep apart.
const std::vector<std::string> kPanels = {
    "ObjectivePanel", "PausePanel", "CompletePanel",  "FailedPanel", "TimeUpPanel", "ExitDialog",
    "RewardPopup",    "JobOffer",   "PickDropReward", "ChaseReward", "FullMap"};

bool Overlap(const UiRect& a, const UiRect& b) {
  const float eps = 0.5f;  // touching edges are fine
  return a.x + a.width > b.x + eps && b.x + b.width > a.x + eps && a.y + a.height > b.y + eps &&
         b.y + b.height > a.y + eps;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
  const float eps = 0.5f;
  return inner.x >= outer.x - eps && inner.y >= outer.y - eps &&
         inner.x + inner.width <= outer.x + outer.width + eps &&
         inner.y + inner.height <= outer.y + outer.height + eps;
}

std::string Describe(const UiRect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
  return buf;
}

class HudLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // Career level 3: the counter and the timer both up.
    run_ = std::make_unique<DrivingRun>("hud_layout",
                                        std::map<std::string, int>{{"SelectedLevel", 2}});
    ASSERT_TRUE(run_->started());
    run_->Run(0.3);
    canvas_ = run_->Find("GameplayCanvas");
    ASSERT_TRUE(canvas_);
  }
  UiRect RectOf(const std::string& path) {
    Transform* t = canvas_->transform().Find(path);
    EXPECT_TRUE(t) << path;
    RectTransform* r = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    EXPECT_TRUE(r) << path;
    return r ? r->screenRect() : UiRect{};
  }
  void SizeScreen(Vector2 pixels) {
    canvas_->GetComponent<Canvas>()->setScreenSize(pixels);
    AdService::For(run_->engine()).gameObject().GetComponent<Canvas>()->setScreenSize(pixels);
  }

  std::unique_ptr<DrivingRun> run_;
  GameObject* canvas_ = nullptr;
};

TEST_F(HudLayout, NoHudElementIsUnderABannerWhereverItStandsNorUnderAnother) {
  Transform& adverts = AdService::For(run_->engine()).transform();
  for (const Screen& s : kScreens) {
    SizeScreen(s.pixels);
    const UiRect screen{0, 0, s.pixels.x, s.pixels.y};
    for (size_t i = 0; i < kHud.size(); ++i) {
      const UiRect a = RectOf(kHud[i]);
      EXPECT_TRUE(Inside(a, screen)) << s.name << ": " << kHud[i] << " " << Describe(a);
      for (size_t j = i + 1; j < kHud.size(); ++j) {
        // A button's name is part of it.
        if (kHud[j].rfind(kHud[i] + "/", 0) == 0) continue;
        EXPECT_FALSE(Overlap(a, RectOf(kHud[j])))
            << s.name << ": " << kHud[i] << " " << Describe(a) << " and " << kHud[j] << " "
            << Describe(RectOf(kHud[j]));
      }
      for (const std::string& m : kMessages)
        EXPECT_FALSE(Overlap(a, RectOf(m))) << s.name << ": " << kHud[i] << " and " << m;
      for (const std::string& c : kControls)
        EXPECT_FALSE(Overlap(a, RectOf(c))) << s.name << ": " << kHud[i] << " " << Describe(a)
                                            << " and " << c << " " << Describe(RectOf(c));
    }
    for (AdPosition position : kBannerPositions) {
      AdOverlay banner = AdOverlay::Banner(run_->engine(), adverts, AdCreative{}, position,
                                           AdSize::Banner(), [] {});
      const UiRect b = banner.root()->GetComponent<RectTransform>()->screenRect();
      for (const std::string& h : kHud)
        EXPECT_FALSE(Overlap(RectOf(h), b))
            << s.name << ": " << h << " " << Describe(RectOf(h)) << " under the banner at "
            << static_cast<int>(position) << " " << Describe(b);
      // The messages keep out of the banner the driving scene shows, the top one.
      if (position == AdPosition::Top) {
        for (const std::string& m : kMessages)
          EXPECT_FALSE(Overlap(RectOf(m), b)) << s.name << ": " << m << " under the top banner";
      }
      banner.Remove();
    }
  }
}

// Every label of the driving screen, shown or not, fits its box as laid out: no line runs
// past its side, no second line hangs below it.
TEST_F(HudLayout, EveryTextFitsItsBox) {
  UiSystem& ui = *run_->engine().services().ui;
  for (Text* t : canvas_->GetComponentsInChildren<Text>(true)) {
    if (t->text.empty() || t->bestFit) continue;
    const UiRect box = t->gameObject().GetComponent<RectTransform>()->rect();
    const TextLayout l =
        TextLayout::Build(ui.font(t->bold), DecodeUtf8(t->text), static_cast<float>(t->fontSize),
                          t->wrap ? box.width : 0, t->lineSpacing);
    std::string path = t->gameObject().name();
    for (Transform* p = t->transform().parent(); p && p != &canvas_->transform(); p = p->parent())
      path = p->gameObject().name() + "/" + path;
    EXPECT_LE(l.width(), box.width + 1) << path << ": \"" << t->text << "\"";
    EXPECT_LE(l.height(), box.height + 0.25f * t->fontSize)
        << path << ": \"" << t->text << "\" in " << l.lines().size() << " lines";
  }
}

TEST_F(HudLayout, EveryPanelsPartsKeepApartInsideItsCardOnTheScreen) {
  for (const Screen& s : kScreens) {
    SizeScreen(s.pixels);
    const UiRect screen{0, 0, s.pixels.x, s.pixels.y};
    for (const std::string& panel : kPanels) {
      const std::string cardPath = panel + "/Card";
      const UiRect card = RectOf(cardPath);
      EXPECT_TRUE(Inside(card, screen)) << s.name << ": " << panel << " " << Describe(card);
      Transform& c = *canvas_->transform().Find(cardPath);
      std::vector<std::pair<std::string, UiRect>> parts;
      for (int i = 0; i < c.childCount(); ++i) {
        GameObject& part = c.GetChild(i).gameObject();
        if (RectTransform* r = part.GetComponent<RectTransform>())
          parts.emplace_back(part.name(), r->screenRect());
      }
      ASSERT_GE(parts.size(), 2u) << panel;
      for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].second, card))
            << s.name << ": " << panel << "/" << parts[i].first << " sticks out of its card";
        for (size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
              << s.name << ": " << panel << "/" << parts[i].first << " "
              << Describe(parts[i].second) << " and " << parts[j].first << " "
              << Describe(parts[j].second);
      }
    }
  }
}

// From the driver's seat no on-screen control (arrows, pedals, handbrake, or the steering
// wheel of that scheme) lies over the cabin's wheel or the driver's hands, fingers and
// forearms, with the wheel turned anywhere from full lock one way to full lock the other
// (hand over hand), at 16:9, 4:3 and 21:9; out of the cabin the controls are where they were.
TEST_F(HudLayout, InTheCabinViewTheControlsKeepOffTheWheelAndTheDriversHandsAndArms) {
  Engine& e = run_->engine();
  ASSERT_TRUE(run_->Click(kObjectiveOk));
  GameObject& car = run_->car();
  car.GetComponent<game::Autopilot>()->setEnabled(false);
  auto* controller = car.GetComponent<CarController>();
  controller->playerControlled = false;
  auto* views = e.FindObjectOfType<game::CameraViews>();
  ASSERT_TRUE(views);
  auto* controls = e.FindObjectOfType<DrivingControls>(true);
  ASSERT_TRUE(controls);
  std::vector<std::pair<RectTransform*, UiRect>> outside;  // at 4:3, out of the cabin
  kb::Screen::SetSize(1440, 1080);
  SizeScreen({1440, 1080});
  for (Transform* t : controls->transform().children()) {
    auto* rect = t->gameObject().GetComponent<RectTransform>();
    outside.push_back({rect, rect->screenRect()});
  }
  views->SetView(game::CameraViews::kCabin);
  // The frames are drawn, as on a player's screen: the arms are posed only when they can
  // be seen.
  ASSERT_TRUE(e.services().renderer);
  e.services().renderer->setCountWhenHeadless(true);
  auto* turn = car.GetComponent<game::SteeringWheelRotation>();
  ASSERT_TRUE(turn);
  Transform* wheel = car.transform().Find("Cabin/SteeringWheel");
  ASSERT_TRUE(wheel);
  run_->Run(0.5);  // the car settles on its springs
  std::vector<MeshRenderer*> hands;
  for (MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>())
    if (r->gameObject().name().find("Hand") != std::string::npos ||
        r->gameObject().name().find("Fingers") != std::string::npos ||
        r->gameObject().name().find("Forearm") != std::string::npos)
      hands.push_back(r);
  ASSERT_EQ(hands.size(), 6u);

  controller->input = DriverInput{};
  controller->input.handbrake = true;
  turn->controlled = false;  // the test turns the wheel
  for (float steer = -340; steer <= 340; steer += 20) {
    turn->steerWheelAngle = steer;
    wheel->setLocalRotation(turn->rot * Quaternion::Euler(0, steer, 0));
    run_->Run(2.0 / 60);  // the hands follow
    for (const Screen& s : kScreens) {
      kb::Screen::SetSize(static_cast<int>(s.pixels.x), static_cast<int>(s.pixels.y));
      SizeScreen(s.pixels);
      Camera* cam = Camera::main(e);
      ASSERT_TRUE(cam);
      views->LateUpdate();  // the view follows the screen's shape
      // The rim, point by point, and each hand's box, on the screen.
      std::vector<std::pair<std::string, UiRect>> drawn;
      for (int deg = 0; deg < 360; deg += 10) {
        const float a = deg * 3.14159265f / 180.0f;
        const Vector3 p = cam->WorldToScreenPoint(
            wheel->TransformPoint({0.19f * std::cos(a), 0, 0.19f * std::sin(a)}));
        drawn.push_back({"the rim at " + std::to_string(deg), {p.x, p.y, 0, 0}});
      }
      // Each hand, finger block and forearm, as points through its box.
      for (MeshRenderer* r : hands) {
        const Bounds b = r->gameObject().GetComponent<MeshFilter>()->mesh()->bounds();
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i)
          for (int j = 0; j <= kSteps; ++j)
            for (int k = 0; k <= kSteps; ++k) {
              const Vector3 local{b.min.x + (b.max.x - b.min.x) * i / kSteps,
                                  b.min.y + (b.max.y - b.min.y) * j / kSteps,
                                  b.min.z + (b.max.z - b.min.z) * k / kSteps};
              const Vector3 p = cam->WorldToScreenPoint(r->transform().TransformPoint(local));
              if (p.z <= 0) continue;  // behind the eyes
              drawn.push_back({r->gameObject().name(), {p.x, p.y, 0, 0}});
            }
      }
      for (bool wheelScheme : {false, true}) {
        controls->ShowWheel(wheelScheme);
        for (Transform* t : controls->transform().children()) {
          if (!t->gameObject().activeInHierarchy()) continue;
          const UiRect c = t->gameObject().GetComponent<RectTransform>()->screenRect();
          // One line for each thing a control covers, at its first point.
          std::string covered;
          for (const auto& [what, where] : drawn)
            if ((Overlap(c, where) || (where.width == 0 && Inside(where, c))) &&
                covered.find(what) == std::string::npos)
              covered += " " + what + " " + Describe(where);
          EXPECT_EQ(covered, "") << s.name << ", steer " << steer << ": " << t->gameObject().name()
                                 << " " << Describe(c) << " over";
        }
      }
      controls->ShowWheel(false);
    }
  }
  kb::Screen::SetSize(1440, 1080);
  SizeScreen({1440, 1080});
  views->SetView(game::CameraViews::kHigh);
  for (const auto& [rect, home] : outside)
    EXPECT_EQ(rect->screenRect(), home) << rect->gameObject().name() << " back in its place";
  kb::Screen::SetSize(1920, 1080);
}

}  // namespace
}  // namespace kb::test

namespace kb::test {
namespace {

TEST(HudFeedbackOnTheBuiltScene, APassedCheckpointChimesPopsTheCounterAndSaysTheNewCount) {
  DrivingRun run("feedback", {{"SelectedLevel", 0}, {"UnlockedLevels", 1}, {"Sound", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  ASSERT_TRUE(run.Click(kObjectiveOk));
  auto* feedback = run.engine().FindObjectOfType<content::HudFeedback>();
  ASSERT_TRUE(feedback);
  const Text& count = *feedback->checkpointsText;
  const std::string before = count.text;
  ASSERT_TRUE(run.RunUntil([&] { return count.text != before; }, 60.0)) << run.Where();
  run.Run(1.0 / 60);
  EXPECT_EQ(count.text.rfind("1 / ", 0), 0u) << count.text;
  EXPECT_EQ(feedback->shownNotice(), "Checkpoint " + count.text);
  EXPECT_GT(feedback->checkpointSlot->localScale().x, 1.2f) << "the counter pops";
  EXPECT_TRUE(feedback->chime->isPlaying());
  run.Run(2.0);
  EXPECT_FLOAT_EQ(feedback->checkpointSlot->localScale().x, 1.0f);
  EXPECT_EQ(feedback->shownNotice(), "");
  EXPECT_FALSE(run.Shown("GameplayCanvas/Hud/Notice"));
}

}  // namespace
}  // namespace kb::test

namespace kb::test {
namespace {

/// Where on the screen the corner map shows its first marker of `kind`, against its middle.
Vector2 CornerOffset(content::Minimap& map, content::MapMark kind) {
  const auto& marks = map.marks();
  for (size_t i = 0; i < marks.size() && i < map.corner.marks.size(); ++i)
    if (marks[i].kind == kind) {
      const Vector2 at =
          map.corner.marks[i]->gameObject().GetComponent<RectTransform>()->screenCenter();
      const Vector2 mid = map.corner.map->transform()
                              .parent()
                              ->gameObject()
                              .GetComponent<RectTransform>()
                              ->screenCenter();
      return {at.x - mid.x, at.y - mid.y};
    }
  ADD_FAILURE() << "no marker of that kind";
  return {};
}

TEST(MinimapOnTheBuiltScene, TurnsWithTheCarOrKeepsNorthUpAndShowsTheWayToTheCheckpoint) {
  DrivingRun run("minimap", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  auto* map = run.engine().FindObjectOfType<content::Minimap>();
  ASSERT_TRUE(map);
  // Facing east at the start: the pick-and-drop starter, north of the car, shows on the
  // left of the turning map and above the middle of a north-up one.
  run.car().GetComponent<game::Autopilot>()->setEnabled(false);
  run.car().transform().setRotation(Quaternion::Euler(0, 90, 0));
  run.Run(0.1);
  Vector2 north = CornerOffset(*map, content::MapMark::PickDrop);
  EXPECT_LT(north.x, -5) << north.x << "," << north.y;
  EXPECT_NEAR(north.y, 0, 5);
  run.engine().services().input->KeyDown("N");
  run.Run(1.0 / 60);
  run.engine().services().input->KeyUp("N");
  run.Run(0.1);
  EXPECT_TRUE(map->northUp);
  EXPECT_EQ(run.prefs().GetInt("MapNorthUp"), 1) << "the choice is kept";
  north = CornerOffset(*map, content::MapMark::PickDrop);
  EXPECT_GT(north.y, 5) << north.x << "," << north.y;
  EXPECT_NEAR(north.x, 0, 5);

  // A checkpoint run: the next gate and the dots of the way to it.
  run.car().GetComponent<game::Autopilot>()->setEnabled(true);
  ASSERT_TRUE(run.PutCarIn("Free/CheckpointsStarter"));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown(kBlackout); }, 10.0));
  run.Run(1.5);
  bool gate = false;
  for (const auto& m : map->marks()) gate = gate || m.kind == content::MapMark::Checkpoint;
  EXPECT_TRUE(gate);
  ASSERT_GE(map->way().size(), 2u);
  EXPECT_TRUE(map->corner.dots.front()->gameObject().activeInHierarchy());
}

TEST(MinimapOnTheBuiltScene, MOrATapOpensTheFullMapAndMATapOrBackCloseIt) {
  DrivingRun run("full_map", {{"isFreeMode", 1}});
  ASSERT_TRUE(run.started());
  run.Run(0.5);
  run.RunUntil([&] { return !run.Shown("Adverts/Interstitial") && !run.Shown("Adverts/Video"); },
               12.0);
  auto tap = [&](const char* key) {
    run.engine().services().input->KeyDown(key);
    run.Run(1.0 / 60);
    run.engine().services().input->KeyUp(key);
    run.Run(1.0 / 60);
  };
  const char* full = "GameplayCanvas/FullMap";
  tap("M");
  ASSERT_TRUE(run.Shown(full));
  EXPECT_TRUE(run.Shown("GameplayCanvas/FullMap/Card/Legend"));
  tap("M");
  EXPECT_FALSE(run.Shown(full));
  ASSERT_TRUE(run.Click("GameplayCanvas/Hud/Minimap"));
  run.Run(1.0 / 60);
  EXPECT_TRUE(run.Shown(full));
  tap("Escape");
  EXPECT_FALSE(run.Shown(full));
  EXPECT_FALSE(run.Shown("GameplayCanvas/ExitDialog")) << "back closed the map only";
  tap("M");
  ASSERT_TRUE(run.Click("GameplayCanvas/FullMap"));
  run.Run(1.0 / 60);
  EXPECT_FALSE(run.Shown(full));
}

}  // namespace
}  // namespace kb::test
