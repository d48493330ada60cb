// The animator's IK pass on a two-bone arm: reaching, stretching, weights, hints, and
// which behaviours take part.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/scene/engine.h"
#include "support/log_capture.h"

namespace kb {
namespace {

// Drives a three-bone arm through the animator's IK pass and measures where the bones end up. In a
// tick the behaviours' Update runs first, then the Animator calls OnAnimatorIK, where
// ReachBehaviour hands over its goal, hint and weights, and the arm is bent to meet them. Tests
// therefore change the behaviour's fields, tick once and read world positions. The shoulder stays
// at the origin, so a bone's position is also its offset from the shoulder. The last test calls
// the solver directly.
constexpr float kFrame = 1.0f / 60;

// Sets the right hand's goal and elbow hint every IK pass, and notes the calls.
class ReachBehaviour : public Behaviour {
  KB_BEHAVIOUR(ReachBehaviour)
 public:
  Vector3 goal;
  Quaternion goalRotation;
  // By default the hand is pulled fully to the goal and its rotation is left alone, so the reach
  // tests see position effects only.
  float positionWeight = 1, rotationWeight = 0;
  Vector3 hint{0, 0, 1};
  float hintWeight = 1;
  // Points to a list owned by the test, which must outlive the ticks; null means no recording.
  std::vector<std::string>* calls = nullptr;

  void Update() override {
    if (calls) calls->push_back("Update");
  }
  // The goal and weights are handed over again in each pass because they do not last: once the
  // behaviour stops setting them, the arm goes back to rest.
  void OnAnimatorIK(int layer) override {
    if (calls) calls->push_back("IK" + std::to_string(layer));
    Animator* a = gameObject().GetComponent<Animator>();
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, positionWeight);
    a->SetIKPosition(AvatarIKGoal::RightHand, goal);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, rotationWeight);
    a->SetIKRotation(AvatarIKGoal::RightHand, goalRotation);
    a->SetIKHintPositionWeight(AvatarIKHint::RightElbow, hintWeight);
    a->SetIKHintPosition(AvatarIKHint::RightElbow, hint);
  }
};

// A driver with a right arm: shoulder at the origin, 0.3 m upper arm and 0.25 m forearm
// held out along +X.
class ArmScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().anim = &anim;
    engine.AddModule(&anim);
    driver = &engine.CreateObject("Driver");
    animator = &driver->AddComponent<Animator>();
    // The bones must be nested in this order and carry the names the animator looks for;
    // MissingOrLooseBonesLogOnce breaks one condition after the other. The two local offsets are
    // the bone lengths, which puts the resting hand at (0.55, 0, 0).
    upper = &engine.CreateObject("RightUpperArm", &driver->transform()).transform();
    fore = &engine.CreateObject("RightForearm", upper).transform();
    fore->setLocalPosition({0.3f, 0, 0});
    hand = &engine.CreateObject("RightHand", fore).transform();
    hand->setLocalPosition({0.25f, 0, 0});
    reach = &driver->AddComponent<ReachBehaviour>();
  }
  // A solve may turn the joints but not shift them, so both bone lengths must survive it.
  void ExpectLengthsKept() {
    EXPECT_NEAR(Vector3::Distance(upper->position(), fore->position()), 0.3f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(fore->position(), hand->position()), 0.25f, 1e-4f);
  }

  Engine engine;
  AnimSystem anim{engine};
  GameObject* driver = nullptr;
  Animator* animator = nullptr;
  Transform *upper = nullptr, *fore = nullptr, *hand = nullptr;
  ReachBehaviour* reach = nullptr;
};

TEST_F(ArmScene, HandReachesGoalsWithinReachAndBendsTowardTheHint) {
  // The hand can get between 0.3 - 0.25 = 0.05 m and 0.3 + 0.25 = 0.55 m from the shoulder. These
  // goals lie inside that range, the last at 0.06 m close to its inner end.
  const Vector3 goals[] = {{0.4f, 0.2f, 0},
                           {0, 0.5f, 0},
                           {0.2f, -0.2f, 0.2f},
                           {-0.3f, 0.1f, 0.1f},
                           {0.06f, 0, 0}};  // the last nearly folds the arm
  for (const Vector3& g : goals) {
    SCOPED_TRACE(std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.z));
    reach->goal = g;
    engine.Tick(kFrame);
    EXPECT_NEAR(Vector3::Distance(hand->position(), g), 0.0f, 1e-3f);
    ExpectLengthsKept();
    // The elbow sits on the hint's side of the shoulder-goal line.
    Vector3 u = g.normalized();
    // Taking away the part along the shoulder-goal line leaves the sideways offset, for the elbow
    // and the hint alike. For the goal (0, 0.5, 0) the hint's offset is (0, 0, 1), so the elbow
    // must have a positive z.
    Vector3 elbow = fore->position() - u * Vector3::Dot(fore->position(), u);
    Vector3 hintSide = reach->hint - u * Vector3::Dot(reach->hint, u);
    EXPECT_GT(Vector3::Dot(elbow, hintSide), 0.0f);
  }
}

TEST_F(ArmScene, GoalOutOfReachStretchesTheArmStraightTowardIt) {
  reach->goal = {2, 1, 2};
  engine.Tick(kFrame);
  // The goal is 3 m away, so dir is (2/3, 1/3, 2/3). A straight arm puts the elbow 0.3 m and the
  // hand 0.55 m along it.
  Vector3 dir = reach->goal.normalized();
  EXPECT_NEAR(Vector3::Distance(hand->position(), dir * 0.55f), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(fore->position(), dir * 0.3f), 0.0f, 1e-3f);
  ExpectLengthsKept();
}

TEST_F(ArmScene, PositionWeightMovesThePartWay) {
  const Vector3 rest{0.55f, 0, 0};
  reach->goal = {0.15f, 0.4f, 0};
  reach->positionWeight = 0.5f;
  engine.Tick(kFrame);
  // Halfway between rest and goal is (0.35, 0.2, 0), about 0.40 m from the shoulder, so the hand
  // can reach the blended point exactly.
  EXPECT_NEAR(Vector3::Distance(hand->position(), Vector3::Lerp(rest, reach->goal, 0.5f)), 0.0f,
              1e-3f);
  reach->positionWeight = 0;
  engine.Tick(kFrame);
  // The previous tick bent the arm, so this also shows that an earlier solve does not carry over
  // into the next pose.
  EXPECT_NEAR(Vector3::Distance(hand->position(), rest), 0.0f, 1e-4f);
}

TEST_F(ArmScene, RotationGoalTurnsTheHand) {
  reach->goal = {0.3f, 0.3f, 0};
  reach->goalRotation = Quaternion::Euler(10, 70, -20);
  reach->rotationWeight = 1;
  engine.Tick(kFrame);
  EXPECT_LT(Quaternion::Angle(hand->rotation(), reach->goalRotation), 0.1f);
  reach->rotationWeight = 0.5f;
  // Taken while the hand stands on its rotation goal, so this is the goal's rotation and not a
  // halfway one. The hand must then stop more than 1 degree short of it at half weight.
  Quaternion before = animator->GetIKRotation(AvatarIKGoal::RightHand);
  engine.Tick(kFrame);
  float half = Quaternion::Angle(hand->rotation(), before);
  EXPECT_GT(half, 1.0f);  // part of the way only
}

TEST_F(ArmScene, GoalsLetGoWhenNoBehaviourSetsThem) {
  reach->goal = {0, 0.5f, 0};
  engine.Tick(kFrame);
  // Makes sure the arm had really moved, or the return to rest below would prove nothing.
  ASSERT_GT(hand->position().y, 0.4f);
  reach->setEnabled(false);
  engine.Tick(kFrame);
  EXPECT_NEAR(Vector3::Distance(hand->position(), {0.55f, 0, 0}), 0.0f, 1e-4f);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST_F(ArmScene, IkPassCallsOnlyActiveEnabledBehavioursOfTheObjectAfterUpdate) {
  std::vector<std::string> calls, disabledCalls, otherCalls;
  reach->calls = &calls;
  auto& off = driver->AddComponent<ReachBehaviour>();
  off.calls = &disabledCalls;
  off.setEnabled(false);
  // This object has no Animator, so its behaviour is updated but gets no IK call.
  auto& elsewhere = engine.CreateObject("Passenger").AddComponent<ReachBehaviour>();
  elsewhere.calls = &otherCalls;
  engine.Tick(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"Update", "IK0"}));
  EXPECT_TRUE(disabledCalls.empty());
  EXPECT_EQ(otherCalls, (std::vector<std::string>{"Update"}));

  calls.clear();
  animator->setEnabled(false);
  engine.Tick(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"Update"}));
}

TEST_F(ArmScene, MissingOrLooseBonesLogOnce) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* says;
  };
  const Case cases[] = {
      {"misnamed", [&] { animator->rightHand = "Hand_R"; }, "needs bones named"},
      {"not nested",
       [&] {
         // Gives back the name the first case changed, so that nesting is the only thing wrong.
         // The hand stays below the driver but is no longer a child of the forearm.
         animator->rightHand = "RightHand";
         hand->SetParent(&driver->transform());
       },
       "must be nested"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    c.breakIt();
    reach->goal = {0, 0.5f, 0};
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    // Two ticks give one error, but a new kind of fault is reported again even though the same
    // animator has already logged one.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(c.says), std::string::npos) << log.errors[0];
  }
}

TEST(TwoBoneIk, GoalOnTheShoulderChangesNothing) {
  Engine engine;
  auto& a = engine.CreateObject("a").transform();
  auto& b = engine.CreateObject("b", &a).transform();
  auto& c = engine.CreateObject("c", &b).transform();
  b.setLocalPosition({1, 0, 0});
  c.setLocalPosition({1, 0, 0});
  // With the goal on the first bone there is no direction to turn toward. Two equal bones could
  // fold back onto that point, but the solver leaves the arm straight, with its end at x = 2.
  TwoBoneIk::Solve({&a, &b, &c}, a.position(), 1, {}, 0);
  EXPECT_EQ(c.position(), (Vector3{2, 0, 0}));
}

}  // namespace
}  // namespace kb
