// The driver's hands on the cabin wheel: the goals' poses and the open flags through the
// wheel's stages, both hands mirrored, grip point 5 keeping its turn, and the IK pass.

#include "game/vehicle/hands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/vehicle/SteeringWheelRotation.h"
#include "platform/anim/anim.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

constexpr float kFrame = 1.0f / 60;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
void ExpectSame(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  EXPECT_NEAR(std::abs(Quaternion::Dot(a.normalized(), b.normalized())), 1.0f, eps);
}

// A car with the wheel's angle, and under it the arm model with its animator, the hands and
// both hands' five grip points on one turned parent (so local and world poses differ).
class HandsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().anim = &anim;
    engine.AddModule(&anim);
    auto& car = engine.CreateObject("Car");
    auto& wheelObj = engine.CreateObject("SteeringWheel", &car.transform());
    wheel = &car.AddComponent<SteeringWheelRotation>();
    wheel->controlled = false;  // the test sets the angle itself
    wheel->steerWheel = Ref<Transform>(wheelObj.transform());
    arms = &engine.CreateObject("Arms", &car.transform());
    animator = &arms->AddComponent<Animator>();
    animator->AddBool("rightOpen");
    animator->AddBool("leftOpen");
    for (const char* side : {"Left", "Right"}) {  // two-bone arms for the IK pass
      auto& upper = engine.CreateObject(std::string(side) + "UpperArm", &arms->transform());
      auto& fore = engine.CreateObject(std::string(side) + "Forearm", &upper.transform());
      fore.transform().setLocalPosition({0, -0.3f, 0.05f});
      engine.CreateObject(std::string(side) + "Hand", &fore.transform())
          .transform()
          .setLocalPosition({0, 0, 0.27f});
    }
    auto& grips = engine.CreateObject("Grips", &arms->transform());
    grips.transform().setLocalPosition({0.1f, 0.9f, 0.4f});
    grips.transform().setLocalRotation(Quaternion::Euler(-20, 5, 0));
    auto grip = [&](const char* name, Vector3 p, Vector3 e) {
      auto& g = engine.CreateObject(name, &grips.transform());
      g.transform().setLocalPosition(p);
      g.transform().setLocalRotation(Quaternion::Euler(e));
      return Ref<GameObject>(g);
    };
    h = &arms->AddComponent<hands>();
    h->rightIkTarget = grip("R1", {0.18f, 0, 0}, {0, 0, 10});
    h->rightIkTarget2 = grip("R2", {0.12f, 0.13f, 0}, {0, 0, 50});
    h->rightIkTarget3 = grip("R3", {0, 0.18f, 0}, {0, 0, 90});
    h->rightIkTarget4 = grip("R4", {0.12f, -0.13f, 0}, {0, 0, -40});
    h->rightIkTarget5 = grip("R5", {0, -0.18f, 0}, {0, 0, -90});
    h->leftIkTarget = grip("L1", {-0.18f, 0, 0}, {0, 0, -10});
    h->leftIkTarget2 = grip("L2", {-0.12f, 0.13f, 0}, {0, 0, -50});
    h->leftIkTarget3 = grip("L3", {0, 0.17f, 0.01f}, {0, 0, -90});
    h->leftIkTarget4 = grip("L4", {-0.12f, -0.13f, 0}, {0, 0, 40});
    h->leftIkTarget5 = grip("L5", {0, -0.17f, 0.01f}, {0, 0, 90});
    h->hintLeft = grip("HintL", {-0.4f, -0.3f, -0.3f}, {});
    h->hintRight = grip("HintR", {0.4f, -0.3f, -0.3f}, {});
    Step();  // rest poses taken at 0
    restR1 = Pose(h->rightIkTarget, true);
    restL1 = Pose(h->leftIkTarget, true);
  }
  struct P {
    Vector3 p;
    Quaternion r;
  };
  static P Pose(const Ref<GameObject>& o, bool local = false) {
    const Transform& t = o->transform();
    return local ? P{t.localPosition(), t.localRotation()} : P{t.position(), t.rotation()};
  }
  void Steer(float angle, int frames = 1) {
    wheel->steerWheelAngle = angle;
    Step(frames);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  bool open(const char* side) const { return animator->GetBool(side); }

  Engine engine;
  AnimSystem anim{engine};
  SteeringWheelRotation* wheel = nullptr;
  GameObject* arms = nullptr;
  Animator* animator = nullptr;
  hands* h = nullptr;
  P restR1, restL1;
};

TEST_F(HandsScene, AtRestBothHandsOnTheirFirstGripsAndClosed) {
  Steer(0);
  ExpectNear(h->rightIkTarget->transform().localPosition(), {0.18f, 0, 0});
  ExpectSame(h->rightIkTarget->transform().localRotation(), Quaternion::Euler(0, 0, 10));
  ExpectNear(h->leftIkTarget->transform().localPosition(), {-0.18f, 0, 0});
  EXPECT_FALSE(open("rightOpen"));
  EXPECT_FALSE(open("leftOpen"));
  EXPECT_EQ(h->rightHandAngle, 0);
  EXPECT_EQ(h->leftHandAngle, 0);
}

// The stages of a turn to the right, and the mirrored left hand for the same angles.
TEST_F(HandsScene, SlidesHandOverHandThroughTheGripPoints) {
  const P g2 = Pose(h->rightIkTarget2), g3 = Pose(h->rightIkTarget3);
  Steer(60);  // exactly at the threshold: nothing slides yet
  ExpectNear(h->rightIkTarget->transform().localPosition(), restR1.p);
  EXPECT_FALSE(open("rightOpen"));

  Steer(75);
  Transform& parent = *h->rightIkTarget->transform().parent();
  const Vector3 start = parent.TransformPoint(restR1.p);
  ExpectNear(h->rightIkTarget->transform().position(), Vector3::Lerp(start, g2.p, 0.5f));
  EXPECT_TRUE(open("rightOpen"));

  Steer(110);  // still sliding: two thirds of the way from grip 2 to grip 3
  ExpectNear(h->rightIkTarget->transform().position(), Vector3::Lerp(g2.p, g3.p, 2.0f / 3));
  ExpectSame(h->rightIkTarget->transform().rotation(), Quaternion::Lerp(g2.r, g3.r, 2.0f / 3));
  EXPECT_TRUE(open("rightOpen"));
  EXPECT_FALSE(open("leftOpen"));  // the left hand opens only past 110

  Steer(110.5f);  // closed on grip 3 with the turned wrist
  const P local3 = Pose(h->rightIkTarget3, true);
  ExpectNear(h->rightIkTarget->transform().localPosition(), local3.p + Vector3(0, 0, 0.078f));
  ExpectSame(h->rightIkTarget->transform().localRotation(),
             local3.r * Quaternion::Euler(-60, 0, 30));
  EXPECT_FALSE(open("rightOpen"));
  EXPECT_TRUE(open("leftOpen"));  // on its way from grip 1 toward grip 4

  // At 200 the easing back starts from the same pose: no jump.
  Steer(200);
  const P at200 = Pose(h->rightIkTarget, true);
  Steer(200.01f);
  ExpectNear(h->rightIkTarget->transform().localPosition(), at200.p, 1e-3f);
  ExpectSame(h->rightIkTarget->transform().localRotation(), at200.r, 1e-3f);
  Steer(300);
  ExpectNear(h->rightIkTarget->transform().localPosition(), local3.p);
  ExpectSame(h->rightIkTarget->transform().localRotation(), local3.r);
  EXPECT_FALSE(open("leftOpen"));  // left hand closed on its grip 5 from 190 on
}

TEST_F(HandsScene, SmallLeftTurnTurnsTheRightWristAndOpensTheLeftHand) {
  const P g2 = Pose(h->leftIkTarget2);
  Transform& parent = *h->leftIkTarget->transform().parent();
  const Vector3 start = parent.TransformPoint(restL1.p);
  Steer(-70);
  EXPECT_FLOAT_EQ(h->rightHandAngle, 30);
  ExpectSame(h->rightIkTarget->transform().localRotation(),
             restR1.r * Quaternion::Euler(-30, 0, 15));
  ExpectNear(h->rightIkTarget->transform().localPosition(), restR1.p - Vector3(0.039f, 0, 0));
  EXPECT_FALSE(open("rightOpen"));
  ExpectNear(h->leftIkTarget->transform().position(), Vector3::Lerp(start, g2.p, 1.0f / 3));
  EXPECT_TRUE(open("leftOpen"));
}

TEST_F(HandsScene, PastTwoHundredTheHandOnGripThreeEasesItsWristBack) {
  // 30 degrees short of 260 the wrist still holds half its turn, either way round.
  const P right3 = Pose(h->rightIkTarget3, true), left3 = Pose(h->leftIkTarget3, true);
  const struct {
    float angle;
    const Ref<GameObject>& goal;
    P rest;
    Quaternion turn;
  } cases[] = {{230, h->rightIkTarget, right3, Quaternion::Euler(-30, 0, 15)},
               {-230, h->leftIkTarget, left3, Quaternion::Euler(-30, 0, -15)}};
  for (const auto& c : cases) {
    Steer(c.angle);
    ExpectNear(c.goal->transform().localPosition(), c.rest.p + Vector3(0, 0, 0.039f));
    ExpectSame(c.goal->transform().localRotation(), c.rest.r * c.turn);
  }
}

TEST_F(HandsScene, AnglesBeyondTheLockPoseAsAtTheLock) {
  Steer(340, 2);
  const P r340 = Pose(h->rightIkTarget), l340 = Pose(h->leftIkTarget);
  Steer(500, 2);
  EXPECT_FLOAT_EQ(h->steerangle, 340);
  ExpectNear(h->rightIkTarget->transform().position(), r340.p);
  ExpectNear(h->leftIkTarget->transform().position(), l340.p);
  ExpectSame(h->leftIkTarget->transform().rotation(), l340.r);
}

TEST_F(HandsScene, FarLeftPutsTheRightHandOnGripFiveWhichKeepsItsTurn) {
  const P rest5 = Pose(h->rightIkTarget5, true);
  const P left3 = Pose(h->leftIkTarget3, true);
  Steer(-300, 2);  // grip 5 turns after the hand read it: the hand follows a frame late
  EXPECT_FALSE(open("rightOpen"));
  ExpectSame(h->rightIkTarget5->transform().localRotation(),
             rest5.r * Quaternion::Euler(-20, 0, 10));
  ExpectNear(h->rightIkTarget5->transform().localPosition(), rest5.p - Vector3(0, 0, 0.032f));
  ExpectNear(h->rightIkTarget->transform().position(), h->rightIkTarget5->transform().position());
  ExpectSame(h->rightIkTarget->transform().rotation(), h->rightIkTarget5->transform().rotation());
  // The left hand at the rest pose of its grip 3.
  ExpectNear(h->leftIkTarget->transform().localPosition(), left3.p);
  ExpectSame(h->leftIkTarget->transform().localRotation(), left3.r);
  EXPECT_FALSE(open("leftOpen"));

  const P turned5 = Pose(h->rightIkTarget5, true);
  Steer(0);
  ExpectNear(h->rightIkTarget5->transform().localPosition(), turned5.p);
  ExpectSame(h->rightIkTarget5->transform().localRotation(), turned5.r);
  ExpectNear(h->rightIkTarget->transform().localPosition(), restR1.p);
}

TEST_F(HandsScene, IkPassHandsTheGoalsAndHintsOver) {
  h->ikWeightLeft1 = 0.5f;
  h->ikWeightRight1 = 0.25f;
  Steer(75);
  const struct {
    AvatarIKGoal goal;
    AvatarIKHint hint;
    float weight;
    const Ref<GameObject>& target;
    const Ref<GameObject>& elbow;
  } sides[] = {
      {AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, 0.5f, h->leftIkTarget, h->hintLeft},
      {AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, 0.25f, h->rightIkTarget, h->hintRight}};
  for (const auto& side : sides) {
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(side.goal), side.weight);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(side.goal), side.weight);
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(side.hint), side.weight);
    ExpectNear(animator->GetIKPosition(side.goal), side.target->transform().position());
    ExpectSame(animator->GetIKRotation(side.goal), side.target->transform().rotation());
    ExpectNear(animator->GetIKHintPosition(side.hint), side.elbow->transform().position());
  }
}

TEST_F(HandsScene, TheMirroredStagesOfTheOtherHand) {
  const P l2 = Pose(h->leftIkTarget2), l3 = Pose(h->leftIkTarget3);
  const P r4 = Pose(h->rightIkTarget4), r5 = Pose(h->rightIkTarget5);
  const P rest5 = Pose(h->leftIkTarget5, true);
  Steer(-100);  // the left hand a third of the way from grip 2 to grip 3
  ExpectNear(h->leftIkTarget->transform().position(), Vector3::Lerp(l2.p, l3.p, 1.0f / 3));
  ExpectSame(h->leftIkTarget->transform().rotation(), Quaternion::Lerp(l2.r, l3.r, 1.0f / 3));
  Steer(-170);  // the right hand past grip 4, 0.4 of the way on to grip 5
  ExpectNear(h->rightIkTarget->transform().position(), Vector3::Lerp(r4.p, r5.p, 0.4f));
  Steer(300);  // the left hand's grip 5 turns by 20 and moves back along z
  ExpectSame(h->leftIkTarget5->transform().localRotation(),
             rest5.r * Quaternion::Euler(-20, 0, -10));
  ExpectNear(h->leftIkTarget5->transform().localPosition(), rest5.p - Vector3(0, 0, 0.032f));
}

TEST_F(HandsScene, WithoutAWheelAngleNothingMoves) {
  Steer(-70);
  const P before = Pose(h->rightIkTarget, true);
  arms->transform().SetParent(nullptr);  // no SteeringWheelRotation above any more
  Steer(150);
  ExpectNear(h->rightIkTarget->transform().localPosition(), before.p);
  ExpectSame(h->rightIkTarget->transform().localRotation(), before.r);
  EXPECT_FLOAT_EQ(h->steerangle, -70);
}

}  // namespace
}  // namespace kb::game
