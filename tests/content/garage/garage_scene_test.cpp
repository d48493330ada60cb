// The "VehicleSelection" scene as the game builds it, and what the driving scene's car
// takes from the garage.
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/assets.h"
#include "content/car/player_car.h"
#include "content/garage/garage_choices.h"
#include "content/garage/garage_rims.h"
#include "content/scenes/scene_builders.h"
#include "game/garage/ApplyVehicleColor.h"
#include "game/garage/WheelSelection.h"
#include "game/garage/garage_fixture.h"

namespace kb::game {
namespace {

using test::GarageWorld;

// The static is built on the first call and then serves each test of this file that opens the
// garage, so a material one test changes stays changed for the next. A test must therefore bring
// the shared art into the state it relies on, or build a CarArt of its own.
content::Assets& SharedAssets() {
  static content::Assets assets;
  return assets;
}

const char* kGarage = "GarageCanvas/Garage/";  // the canvas, then the screen

// Sets the stored values first, then registers and loads the scene, because the scene reads them
// as it opens. Each test makes its own, but the art behind it is shared.
struct GarageScene {
  explicit GarageScene(int balance = 0, int freeMode = 0) {
    g.prefs().SetInt("TotalCoins", balance);
    g.prefs().SetInt("isFreeMode", freeMode);
    // A value other than zero, so that the first test can tell that opening the garage wrote 0
    // rather than found it there.
    g.prefs().SetInt("SelectedVehicle", 3);
    g.engine().RegisterScene("VehicleSelection", 2, [](SceneBuilder& b) {
      content::BuildVehicleSelection(b, SharedAssets());
    });
    g.w.RegisterEmptyScenes({"MainMenu", "LevelSelection", "Gameplay"});
    g.engine().LoadScene("VehicleSelection");
    g.Step(8);
  }
  /// An object of the garage screen, shown or not.
  GameObject& At(const std::string& path) {
    GameObject* canvas = g.engine().Find("GarageCanvas");
    if (!canvas) throw std::runtime_error("no garage canvas");
    // The offset skips the 13 characters of "GarageCanvas/", leaving "Garage/" as the path below
    // the canvas; changing kGarage means changing the 13 too. The search goes down from the
    // canvas's transform, which also reaches panels that are switched off.
    Transform* t = canvas->transform().Find(std::string(kGarage + 13) + path);
    if (!t) throw std::runtime_error("no " + path);
    return t->gameObject();
  }
  // Fires the button's event directly, with no pointer involved, so it works on a hidden or
  // covered button as well. A test that cares whether the player could press it has to check
  // activeInHierarchy itself.
  void Click(const std::string& path) {
    At(path).GetComponent<Button>()->onClick.Invoke();
    g.Step();
  }
  GarageWorld g;
};

TEST(GarageScene, OpensOnTheBalanceWithVehicleZeroAndTheCarOnShow) {
  GarageScene s(1200);
  EXPECT_EQ(s.At("Coins/Balance").GetComponent<Text>()->text, "1200");
  EXPECT_EQ(s.g.prefs().GetInt("SelectedVehicle", -1), 0);
  EXPECT_NE(s.g.engine().FindWithTag("Player"), nullptr) << "the showroom car";
  EXPECT_EQ(s.g.engine().Find("Cam Target"), nullptr) << "the camera orbits the turntable";
  EXPECT_FALSE(s.At("PaintPanel").activeSelf());
  EXPECT_FALSE(s.At("RimPanel").activeSelf());
  EXPECT_FALSE(s.At("VehicleLock/LockIcon").activeSelf()) << "the one vehicle is free";
  s.Click("Rims");
  EXPECT_EQ(s.At("RimPanel/Coins/Balance").GetComponent<Text>()->text, "1200")
      << "the rim panel opens on the balance too";
}

TEST(GarageScene, AfterANightDriveTheCarIsOnShowWithItsLampsOff) {
  const content::NightSwitch& night = SharedAssets().carArt()->nightSwitch();
  // Must come before the scene is built: the point is that opening the garage turns the shared
  // materials back to day.
  night.Apply(true);  // as the driving scene leaves it at night
  GarageScene s;
  // Without this an empty list would let the loop below pass having compared nothing.
  ASSERT_FALSE(night.materials.empty());
  for (size_t i = 0; i < night.materials.size(); ++i)
    EXPECT_EQ(night.materials[i]->GetTexture("_EmissionMap"), night.day[i])
        << night.materials[i]->name();
}

TEST(GarageScene, TheCarStandsOnTheTurntable) {
  GarageScene s;
  s.g.Step(60);
  GameObject* car = s.g.engine().FindWithTag("Player");
  ASSERT_TRUE(car);
  // With the tyre's radius added, each wheel model's centre should be at 0.14 + 0.33 = 0.47, give
  // or take 0.02.
  const float tableTop = 0.14f;
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    Transform* model = car->transform().Find(std::string(wheel) + "/Model");
    ASSERT_TRUE(model) << wheel;
    // The tyre (radius 0.33) on the table top: not sunk into it, not floating above.
    EXPECT_NEAR(model->position().y - 0.33f, tableTop, 0.02f) << wheel;
  }
}

TEST(GarageScene, EveryRimShowsItsDesignNameAndPriceApart) {
  GarageScene s;
  s.Click("Rims");
  auto rect = [&](const std::string& path) {
    return s.At(path).GetComponent<RectTransform>()->screenRect();
  };
  // The comparisons are strict, so rectangles that only touch do not overlap: with a from 0 to 10
  // and b starting at 10, b.x < a.x + a.width is 10 < 10, which is false.
  auto overlap = [](const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  // Starts at 1 because the loop requires a lock to be showing, and with a balance of 0 rims 1 and
  // up are still for sale.
  for (int i = 1; i < content::kGarageRimCount; ++i) {
    const std::string rim = "RimPanel/Row/Rim" + std::to_string(i) + "/";
    ASSERT_TRUE(s.At(rim + "Lock").activeInHierarchy()) << "rim " << i << " is for sale";
    EXPECT_FALSE(overlap(rect(rim + "Name"), rect(rim + "Lock"))) << "rim " << i;
    EXPECT_FALSE(overlap(rect(rim + "Design"), rect(rim + "Lock"))) << "rim " << i;
  }
}

// The rim row stands between Back and PLAY where there is room, and rises over them where
// a narrower screen brings them in under it; the paint panel keeps clear of them too.
TEST(GarageScene, TheRimAndPaintPanelsLeaveBackAndPlayFreeAt16By9And4By3And21By9) {
  GarageScene s;
  const auto rect = [&](const std::string& path) {
    return s.At(path).GetComponent<RectTransform>()->screenRect();
  };
  const auto overlap = [](const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  // The height stays 1080, so the width alone sets the shape: 1440 gives 4:3 and 2520 gives 21:9.
  // The first size comes again at the end to show that the row sinks back after having risen.
  struct Screen {
    const char* name;
    int width;
    bool rises;
  } screens[] = {
      {"16:9", 1920, false}, {"4:3", 1440, true}, {"21:9", 2520, false}, {"16:9", 1920, false}};
  for (const char* panel : {"RimPanel", "PaintPanel"}) {
    s.Click(panel == std::string("RimPanel") ? "Rims" : "Paint");
    for (const Screen& screen : screens) {
      s.g.w.ui.SetScreenSize(screen.width, 1080);
      s.g.Step(2);
      const UiRect p = rect(panel);
      for (const char* button : {"Back", "Play"})
        EXPECT_FALSE(overlap(p, rect(button)))
            << screen.name << ": " << panel << " over " << button;
      if (panel == std::string("RimPanel")) {
        // Heights count upwards from the bottom, so this asks whether the row's lower edge is
        // above Play's upper edge. Comparing with the flag tests both ways: at 16:9 and 21:9 a row
        // that rose would fail too.
        EXPECT_EQ(p.y > rect("Play").y + rect("Play").height, screen.rises) << screen.name;
      }
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= screen.width && p.y + p.height <= 1080)
          << screen.name << ": " << panel << " on the screen";
    }
    s.g.w.ui.SetScreenSize(1920, 1080);
  }
}

TEST(GarageScene, AColourSwatchSetsTheThreeSlidersAndPaintsTheCar) {
  GarageScene s;
  s.Click("Paint");
  ASSERT_TRUE(s.At("PaintPanel").activeInHierarchy());
  s.Click("PaintPanel/Swatches/Blue");
  const Color blue = Color::rgb8(36, 90, 216);
  EXPECT_FLOAT_EQ(s.At("PaintPanel/Red").GetComponent<Slider>()->value(), blue.r);
  EXPECT_FLOAT_EQ(s.At("PaintPanel/Green").GetComponent<Slider>()->value(), blue.g);
  EXPECT_FLOAT_EQ(s.At("PaintPanel/Blue").GetComponent<Slider>()->value(), blue.b);
  // The default of -1 is no colour value, so a key that was never written fails the comparison.
  EXPECT_FLOAT_EQ(s.g.prefs().GetFloat("RedColor", -1), blue.r);
  EXPECT_FLOAT_EQ(s.g.prefs().GetFloat("GreenColor", -1), blue.g);
  EXPECT_FLOAT_EQ(s.g.prefs().GetFloat("BlueColor", -1), blue.b);
}

TEST(GarageScene, PlayGoesOnByTheFreeDriveFlagAndBackGoesHome) {
  // The 2 shows that any value but 0 is taken as free driving, not just 1. Each case needs a fresh
  // garage, since Play leaves it.
  struct Case {
    int freeMode;
    const char* next;
  } cases[] = {{0, "LevelSelection"}, {1, "Gameplay"}, {2, "Gameplay"}};
  for (const Case& c : cases) {
    GarageScene s(0, c.freeMode);
    s.Click("Play");
    EXPECT_TRUE(s.g.w.RunUntilScene(c.next)) << "isFreeMode " << c.freeMode;
  }
  GarageScene s;
  s.Click("Back");
  EXPECT_TRUE(s.g.w.RunUntilScene("MainMenu"));
}

TEST(GarageScene, RimsArePreviewedBoughtAndKept) {
  // Rim 1 can be paid for and exactly 20 is left, which is then too little for rim 2. A price of
  // 20 or less for rim 2 would break the second half of this test.
  GarageScene s(content::GarageRimPrice(1) + 20);
  s.Click("Rims");
  ASSERT_TRUE(s.At("RimPanel").activeInHierarchy());
  // The material that carries the rim, so its texture tells which design the car is wearing,
  // whether previewed or bought.
  auto wheel = SharedAssets().carArt()->playerWheel;
  s.Click("RimPanel/Row/Rim1");
  EXPECT_EQ(s.g.prefs().GetInt("TotalCoins"), 20);
  EXPECT_EQ(s.g.prefs().GetInt("0SelectedWheel"), 1);
  EXPECT_EQ(s.At("RimPanel/Coins/Balance").GetComponent<Text>()->text, "20");
  EXPECT_EQ(s.At("Coins/Balance").GetComponent<Text>()->text, "20")
      << "the garage's own counter shows the same balance";
  EXPECT_FALSE(s.At("RimPanel/Row/Rim1/Lock").activeSelf());
  EXPECT_EQ(wheel->mainTexture()->name(), "Rim" + content::GarageRimName(1));

  s.Click("RimPanel/Row/Rim2");  // too dear: previewed only
  // The window hangs directly under the canvas, not under the garage screen, so At() would not
  // find it.
  EXPECT_NE(s.g.engine().Find("GarageCanvas/NoCoins"), nullptr);
  EXPECT_EQ(s.g.prefs().GetInt("0SelectedWheel"), 1);
  EXPECT_EQ(wheel->mainTexture()->name(), "Rim" + content::GarageRimName(2));
  s.Click("Rims");  // closing the panel leaves the way on to play open
  EXPECT_TRUE(s.At("Play").activeSelf());
  s.Click("Rims");
  EXPECT_EQ(wheel->mainTexture()->name(), "Rim" + content::GarageRimName(1)) << "preview undone";
}

// Pressing a rim not bought hides PLAY while the rim panel is up; every way off the panel
// brings it back, and Back is there all along.
TEST(GarageScene, AfterNotEnoughCoinsEveryWayOffTheRimPanelBringsPlayBack) {
  // A balance of 0 makes rim 2 unaffordable, and a new scene for each way out keeps one from
  // helping the other.
  for (const char* leaveBy : {"Rims", "Paint"}) {
    GarageScene s(0);
    s.Click("Rims");
    s.Click("RimPanel/Row/Rim2");
    ASSERT_NE(s.g.engine().Find("GarageCanvas/NoCoins"), nullptr) << leaveBy;
    EXPECT_FALSE(s.At("Play").activeSelf()) << "hidden while the rim panel is up";
    EXPECT_TRUE(s.At("Back").activeInHierarchy()) << leaveBy;
    // No step follows, so the window has to be out of the engine's reach as soon as its OK has
    // run.
    s.g.engine().Find("GarageCanvas/NoCoins/Window/OK")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(s.g.engine().Find("GarageCanvas/NoCoins"), nullptr) << "closed by its OK";
    s.Click(leaveBy);
    EXPECT_FALSE(s.At("RimPanel").activeInHierarchy()) << leaveBy;
    EXPECT_TRUE(s.At("Play").activeInHierarchy()) << "after leaving by " << leaveBy;
  }
}

TEST(GarageChoices, TheDrivingCarTakesTheStoredPaintAndRim) {
  GarageWorld g;
  g.prefs().SetInt("0SelectedWheel", 3);
  g.prefs().SetFloat("RedColor", 0.1f);
  g.prefs().SetFloat("GreenColor", 0.6f);
  g.prefs().SetFloat("BlueColor", 0.9f);
  // Art of its own, so the rim put on here does not reach the garage tests through SharedAssets().
  auto art = std::make_shared<content::CarArt>();
  GameObject& car = g.engine().Instantiate(content::PlayerCarTemplate(art));
  content::ApplyGarageChoices(car);
  content::ApplyGarageChoices(car);  // twice does no harm
  g.Step();
  EXPECT_EQ(car.GetComponents<ApplyVehicleColor>().size(), 1u);
  EXPECT_EQ(art->playerWheel->mainTexture()->name(), "Rim" + content::GarageRimName(3));
  // The rim's texture serves as its emission map too; changing only one of them would leave the
  // old design in the other.
  EXPECT_EQ(art->playerWheel->GetTexture("_EmissionMap"), art->playerWheel->mainTexture());
  auto* body =
      car.transform().GetChild(content::car_parts::kBody).gameObject().GetComponent<MeshRenderer>();
  const Color paint = body->materials()[0]->color();
  EXPECT_FLOAT_EQ(paint.r, 0.1f);
  EXPECT_FLOAT_EQ(paint.g, 0.6f);
  EXPECT_FLOAT_EQ(paint.b, 0.9f);
}

TEST(GarageChoices, AStoredRimNoDesignHasIsOneErrorAndTheCarKeepsItsRim) {
  // Made before the world, so that errors logged while the car is built count towards the one
  // expected as well.
  kb::test::LogCapture log;
  GarageWorld g;
  g.prefs().SetInt("0SelectedWheel", 42);
  auto art = std::make_shared<content::CarArt>();
  auto before = art->playerWheel->mainTexture();
  GameObject& car = g.engine().Instantiate(content::PlayerCarTemplate(art));
  content::ApplyGarageChoices(car);
  g.Step();
  EXPECT_EQ(art->playerWheel->mainTexture(), before);
  EXPECT_EQ(log.Errors(), 1);
}

}  // namespace
}  // namespace kb::game
