// Bool parameters blending simple poses (an open or a closed hand).

#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "platform/scene/engine.h"
#include "support/log_capture.h"

namespace kb {
namespace {

// Checks that a bool on the Animator moves a bone gradually between two stored poses. SetBool only
// picks the target; engine ticks move the blend weight toward it in game time and write the bone's
// local rotation. Tests therefore set the bool, tick a counted number of frames and compare the
// weight or the finger's angle.
constexpr float kFrame = 1.0f / 60;

class HandPose : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().anim = &anim;
    engine.AddModule(&anim);
    auto& arms = engine.CreateObject("Arms");
    animator = &arms.AddComponent<Animator>();
    auto& hand = engine.CreateObject("RightHand", &arms.transform());
    finger = &engine.CreateObject("RightFingers", &hand.transform()).transform();
    // Closed: fingers curled 80 degrees; open: straight.
    animator->AddBoolBlend("rightOpen", {{{"RightFingers", Quaternion::Euler(80, 0, 0)}}},
                           {{{"RightFingers", Quaternion::identity()}}}, 0.2f);
  }
  float Curl() const { return Quaternion::Angle(finger->localRotation(), Quaternion::identity()); }

  Engine engine;
  AnimSystem anim{engine};
  Animator* animator = nullptr;
  Transform* finger = nullptr;
};

TEST_F(HandPose, BoolBlendsBetweenPosesOverTheBlendTime) {
  engine.Tick(kFrame);
  EXPECT_NEAR(Curl(), 80, 0.01f);  // starts settled on false: closed
  animator->SetBool("rightOpen", true);
  EXPECT_TRUE(animator->GetBool("rightOpen"));
  for (int i = 0; i < 6; ++i) engine.Tick(kFrame);  // 0.1 s of the 0.2 s blend
  // Six ticks are 0.1 s, half of the blend, so the 80 degree curl is down to about 40.
  EXPECT_NEAR(animator->BlendWeight("rightOpen"), 0.5f, 1e-3f);
  EXPECT_NEAR(Curl(), 40, 1.0f);
  // Thirteen ticks in all make about 0.217 s, one more than the blend needs, so rounding cannot
  // leave it unfinished.
  for (int i = 0; i < 7; ++i) engine.Tick(kFrame);
  EXPECT_NEAR(Curl(), 0, 0.01f);

  animator->SetBool("rightOpen", false);  // and back, as fast
  for (int i = 0; i < 13; ++i) engine.Tick(kFrame);
  EXPECT_NEAR(Curl(), 80, 0.01f);
}

TEST_F(HandPose, BlendFollowsTheTimeScale) {
  engine.time().setTimeScale(0.5f);
  animator->SetBool("rightOpen", true);
  for (int i = 0; i < 12; ++i) engine.Tick(kFrame);  // 0.2 s of real time = 0.1 s of game time
  EXPECT_NEAR(animator->BlendWeight("rightOpen"), 0.5f, 1e-3f);
}

TEST_F(HandPose, UnknownParametersWarnOnceAndChangeNothing) {
  test::LogCapture log;
  animator->SetBool("leftOpn", true);
  animator->SetBool("leftOpn", true);
  EXPECT_FALSE(animator->GetBool("leftOpn"));
  // Two sets and a read of the unknown name give a single warning, and none of them creates the
  // parameter. AddBool does, without needing any poses.
  EXPECT_EQ(log.Warnings(), 1);
  EXPECT_FALSE(animator->HasParameter("leftOpn"));
  animator->AddBool("leftOpen");
  animator->SetBool("leftOpen", true);
  EXPECT_TRUE(animator->GetBool("leftOpen"));
}

}  // namespace
}  // namespace kb
