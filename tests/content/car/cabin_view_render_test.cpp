// The cabin view drawn with GL offscreen: with the wheel at full lock, the steering wheel
// and both of the driver's hands are on screen in front of the driver, each seen (hiding
// it changes the frame where it should be) in its own colours, neither hand mostly behind
// the other arm crossing over it, and the windscreen lets the road through; the body's
// paint does not show inside and the direction arrow stays small, out over the road; the
// door mirrors and the roof stay out of the view. With
// KB_RENDER_TEST_SHOTS=<folder> the frame is also written there.
#include <gtest/gtest.h>

#include <cmath>

#include "content/car/player_car.h"
#include "content/kit/driver.h"
#include "game/vehicle/CameraViews.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/anim/anim.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace kb::test {
namespace {

constexpr int kW = 640, kH = 360;

struct Cabin {
  GlScene s{GlApi::Core33, kW, kH};
  Physics physics;
  std::unique_ptr<AnimSystem> anim;
  std::unique_ptr<Prefs> prefs = Prefs::InMemory();
  GameObject* car = nullptr;
  GameObject* driver = nullptr;
  game::SteeringWheelRotation* wheel = nullptr;

  void Build(float steer) {
    Engine& e = s.engine;
    anim = std::make_unique<AnimSystem>(e);
    e.services().physics = &physics;
    e.services().anim = anim.get();
    e.services().prefs = prefs.get();
    e.AddModule(&physics);
    e.AddModule(anim.get());
    // A light grey road to see through the windscreen.
    GameObject& ground = e.CreateObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({400, 1, 400});
    s.Sun();
    car = &e.Instantiate(content::PlayerCarTemplate(), {0, 0.2f, 0}, Quaternion::identity());
    wheel = &car->AddComponent<game::SteeringWheelRotation>();
    wheel->steerWheel = Ref<Transform>(*car->transform().Find("Cabin/SteeringWheel"));
    wheel->RB = Ref<Rigidbody>(car->GetComponent<Rigidbody>());
    wheel->steerWheelRotateFactor = 15;  // reach the lock in a few frames
    driver = &content::AddDriver(e, *car);
    auto* controller = car->GetComponent<CarController>();
    controller->playerControlled = false;
    controller->input.steer = steer;  // full lock, held on the handbrake
    controller->input.handbrake = true;
    Camera& cam = s.MainCamera();
    auto& views = cam.gameObject().AddComponent<game::CameraViews>();
    s.Frame();
    views.SetView(game::CameraViews::kCabin);
  }

  /// Renderers of the part named `part` (and everything under it) under the car.
  std::vector<MeshRenderer*> Part(const std::string& part) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>(true)) {
      const std::string& n = r->gameObject().name();
      if (n.rfind(part, 0) == 0) out.push_back(r);
    }
    return out;
  }
};

bool IsSkin(const Color& c) {
  return c.r > 0.3f && c.r > c.g + 0.05f && c.g > c.b + 0.03f;
}

class CabinView : public ::testing::TestWithParam<float> {};

TEST_P(CabinView, AtFullLockTheWheelAndBothHandsAreDrawnThroughClearGlass) {
  const float steer = GetParam();
  Cabin c;
  KB_SKIP_WITHOUT_GL(c.s);
  c.Build(steer);
  for (int i = 0; i < 240 && std::fabs(c.wheel->steerWheelAngle) < 300; ++i) c.s.Frame();
  ASSERT_GT(c.wheel->steerWheelAngle * steer, 300) << "the wheel at full lock";
  c.s.Frame(90);  // the car settles on its springs: the view stands still
  const PixelImage full = c.s.Shot(steer < 0 ? "cabin_full_left" : "cabin_full_right");

  // Each part, hidden for one frame: the pixels that change are where it is drawn.
  struct PartCase {
    const char* what;
    std::vector<std::string> names;
    bool skin;  // drawn in the driver's skin colour, else the wheel's dark trim
  } parts[] = {{"steering wheel", {"SteeringWheel"}, false},
               {"left hand", {"LeftHand", "LeftFingers"}, true},
               {"right hand", {"RightHand", "RightFingers"}, true}};
  for (const PartCase& p : parts) {
    std::vector<MeshRenderer*> rs;
    for (const std::string& n : p.names)
      for (MeshRenderer* r : c.Part(n))
        if (r->gameObject().name() == n) rs.push_back(r);
    ASSERT_FALSE(rs.empty()) << p.what;
    for (MeshRenderer* r : rs) r->setEnabled(false);
    c.s.Frame();
    const PixelImage hidden = c.s.Shot();
    for (MeshRenderer* r : rs) r->setEnabled(true);
    c.s.Frame();
    int changed = 0, inRegion = 0, coloured = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Color a = PixelAt(full, x, y);
        if (ColorDistance(a, PixelAt(hidden, x, y)) < 0.08f) continue;
        ++changed;
        // In front of the driver: the middle of the screen's width, its lower half.
        if (x > kW / 5 && x < kW * 4 / 5 && y > kH * 2 / 5) ++inRegion;
        if (p.skin ? IsSkin(a) : Luma(a) < 0.2f) ++coloured;
      }
    EXPECT_GT(changed, 150) << p.what << " is drawn and not hidden by the car";
    EXPECT_GT(inRegion, changed * 8 / 10) << p.what << " in front of the driver";
    EXPECT_GT(coloured, changed / 2) << p.what << " in its own colours";
  }

  // Looking down from the seat the cabin is trim: the body's paint shows only through the
  // windscreen (the bonnet), never in the view's lower part.
  int paint = 0;
  for (int y = kH * 4 / 5; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color a = PixelAt(full, x, y);
      if (a.r > 0.45f && a.g < 0.2f && a.b < 0.2f) ++paint;
    }
  EXPECT_LT(paint, kW * kH / 100) << "the inside of the painted shell shows below the dashboard";

  // The direction arrow floats ahead over the road, small, not across the windscreen.
  {
    std::vector<MeshRenderer*> arrow = c.Part("CarArrow");
    ASSERT_FALSE(arrow.empty());
    for (MeshRenderer* r : arrow) r->setEnabled(false);
    c.s.Frame();
    const PixelImage hidden = c.s.Shot();
    for (MeshRenderer* r : arrow) r->setEnabled(true);
    c.s.Frame();
    int changed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (ColorDistance(PixelAt(full, x, y), PixelAt(hidden, x, y)) >= 0.08f) ++changed;
    EXPECT_LT(changed, kW * kH / 40) << "the arrow covers the view ahead";
  }

  // Nothing of the car's outside stands in the view: the door mirrors are left out of it,
  // and the roof's edge (its lining under it) is above the view's top, which is the sky.
  {
    std::vector<MeshRenderer*> mirrors = c.Part("Mirrors");
    ASSERT_FALSE(mirrors.empty());
    for (MeshRenderer* r : mirrors) r->setEnabled(false);
    c.s.Frame();
    const PixelImage hidden = c.s.Shot();
    for (MeshRenderer* r : mirrors) r->setEnabled(true);
    c.s.Frame();
    int changed = 0;
    double top = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (ColorDistance(PixelAt(full, x, y), PixelAt(hidden, x, y)) >= 0.08f) ++changed;
        if (y < kH / 10) top += Luma(PixelAt(full, x, y));
      }
    EXPECT_LT(changed, 20) << "a door mirror shows in the cabin view";
    EXPECT_GT(top / (kW * (kH / 10)), 0.3) << "a dark band along the top of the view";
  }

  // The upper middle of the view is the road and sky ahead, lit, not the dark glass.
  double luma = 0;
  int n = 0;
  for (int y = kH / 5; y < kH * 2 / 5; ++y)
    for (int x = kW / 3; x < kW * 2 / 3; ++x, ++n) luma += Luma(PixelAt(full, x, y));
  EXPECT_GT(luma / n, 0.25) << "the windscreen shows the world ahead";
}

// Hand over hand at full lock one arm crosses in front of the other: it may pass over the
// other hand's wrist but leaves most of that hand in sight.
TEST_P(CabinView, AtFullLockTheCrossingArmLeavesTheOtherHandInSight) {
  const float steer = GetParam();
  Cabin c;
  KB_SKIP_WITHOUT_GL(c.s);
  c.Build(steer);
  for (int i = 0; i < 240 && std::fabs(c.wheel->steerWheelAngle) < 300; ++i) c.s.Frame();
  ASSERT_GT(c.wheel->steerWheelAngle * steer, 300) << "the wheel at full lock";
  c.s.Frame(90);
  auto named = [&](std::initializer_list<std::string> names) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : c.car->GetComponentsInChildren<MeshRenderer>(true))
      for (const std::string& n : names)
        if (r->gameObject().name() == n) out.push_back(r);
    return out;
  };
  auto show = [](const std::vector<MeshRenderer*>& rs, bool on) {
    for (MeshRenderer* r : rs) r->setEnabled(on);
  };
  // Pixels that change when `part` is hidden: where it is seen.
  auto seen = [&](const std::vector<MeshRenderer*>& part) {
    c.s.Frame();
    const PixelImage with = c.s.Shot();
    show(part, false);
    c.s.Frame();
    const PixelImage without = c.s.Shot();
    show(part, true);
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        n += ColorDistance(PixelAt(with, x, y), PixelAt(without, x, y)) >= 0.08f;
    return n;
  };
  for (const char* side : {"Left", "Right"}) {
    const std::string me = side, other = me == "Left" ? "Right" : "Left";
    const auto hand = named({me + "Hand", me + "Fingers"});
    const auto otherArm = named({other + "UpperArm", other + "Forearm"});
    ASSERT_EQ(hand.size(), 2u);
    ASSERT_EQ(otherArm.size(), 2u);
    const int inSight = seen(hand);
    show(otherArm, false);
    const int whole = seen(hand);
    show(otherArm, true);
    ASSERT_GT(whole, 150) << me << " hand on screen";
    EXPECT_GT(inSight, whole * 3 / 4) << me << " hand: " << inSight << " of its " << whole
                                      << " pixels in sight past the " << other << " arm";
  }
}

INSTANTIATE_TEST_SUITE_P(Lock, CabinView, ::testing::Values(-1.0f, 1.0f),
                         [](const auto& i) { return i.param < 0 ? "Left" : "Right"; });

}  // namespace
}  // namespace kb::test
