// The on-screen driving controls under several fingers at once.

#include <gtest/gtest.h>

#include "platform/input/input_state.h"
#include "platform/ui/ui.h"
#include "ui_fixture.h"

namespace kb::test {
namespace {

// Builds the driving controls on the fixture's canvas and feeds them from an InputState the test
// owns. Tests post touches first and then call Frame(), which passes them on to the widgets.
struct OnScreenDriving : ::testing::Test {
  UiScene s;
  InputState input;
  kb::DrivingControls* c = nullptr;
  void SetUp() override {
    s.engine.services().input = &input;
    c = &kb::DrivingControls::Build(s.engine, *s.canvasObject);
  }
  // The engine holds a bare pointer to input, and input is destroyed before s, being declared
  // after it. Clearing the pointer here keeps the engine from outliving what it points to.
  void TearDown() override { s.engine.services().input = nullptr; }
  void Frame() {
    // The input frame has to begin before the UI frame, so that the touches posted since the last
    // one are what the widgets read.
    input.BeginFrame(1 / 60.f);
    s.Frame();
  }
  Vector2 CentreOf(Component& w) {
    return w.gameObject().GetComponent<RectTransform>()->screenCenter();
  }
};

TEST_F(OnScreenDriving, PedalsAndArrowsHoldWithSeveralFingers) {
  input.TouchDown(0, CentreOf(*c->gasButton));
  input.TouchDown(1, CentreOf(*c->leftButton));
  Frame();
  EXPECT_EQ(c->gas(), 1);
  EXPECT_EQ(c->steer(), -1);
  EXPECT_EQ(c->brake(), 0);
  input.TouchDown(2, CentreOf(*c->rightButton));
  Frame();
  EXPECT_EQ(c->arrowSteer(), 0) << "both arrows held cancel out";
  input.TouchUp(1, CentreOf(*c->leftButton));
  // Sliding the gas finger off the pedal lets go of it.
  input.TouchMove(0, {960, 540});
  Frame();
  // Finger 2 still holds the right arrow, so letting go of the left one ends the cancelling.
  EXPECT_EQ(c->steer(), 1);
  EXPECT_EQ(c->gas(), 0);
  input.TouchUp(0, {960, 540});
  input.TouchUp(2, CentreOf(*c->rightButton));
  Frame();
  Frame();
  EXPECT_EQ(c->steer(), 0);
  EXPECT_EQ(c->gasButton->pointerCount(), 0);
}

TEST_F(OnScreenDriving, TheWheelTurnsUnderADragAndSpringsBack) {
  c->ShowWheel(true);
  EXPECT_FALSE(c->leftButton->gameObject().activeInHierarchy());
  Vector2 centre = CentreOf(*c->wheel);
  // Finger 0 on the gas while finger 1 takes the wheel at its top and drags a quarter
  // turn clockwise round to its right side.
  input.TouchDown(0, CentreOf(*c->gasButton));
  input.TouchDown(1, centre + Vector2(0, 150));
  Frame();
  for (int deg = 10; deg <= 90; deg += 10) {
    // deg counts clockwise from the top, while cos and sin need an angle anticlockwise from the
    // right: 10 becomes 80, and 90 becomes 0, which is the point (150, 0).
    float r = (90 - deg) * Mathf::Deg2Rad;
    input.TouchMove(1, centre + Vector2(std::cos(r), std::sin(r)) * 150);
    Frame();
  }
  EXPECT_NEAR(c->wheel->angle(), 90, 0.5);
  EXPECT_NEAR(c->steer(), 90 / c->wheel->maxAngle, 0.01);
  EXPECT_EQ(c->gas(), 1);
  // Clockwise is positive for the wheel but negative about z, so 90 is drawn as -90, read back as
  // 270.
  EXPECT_NEAR(c->wheel->transform().localEulerAngles().z, 270, 0.5) << "drawn turned";
  input.TouchUp(1, centre + Vector2(150, 0));
  Frame();
  float after = c->wheel->angle();
  EXPECT_LT(after, 90);
  EXPECT_GT(after, 0);
  for (int i = 0; i < 30; ++i) Frame();
  // Thirty frames are half a second. The comparison is exact, so the spring must land on zero and
  // not just come near it.
  EXPECT_EQ(c->wheel->angle(), 0);
  EXPECT_EQ(c->gas(), 1);
}

TEST_F(OnScreenDriving, TheWheelStopsAtItsLimit) {
  c->ShowWheel(true);
  c->wheel->setAngle(-1000);
  EXPECT_EQ(c->wheel->angle(), -c->wheel->maxAngle);
  EXPECT_EQ(c->wheel->value(), -1);
}

}  // namespace
}  // namespace kb::test
