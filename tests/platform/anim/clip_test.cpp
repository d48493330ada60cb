// Keyframed cutscene clips: interpolation, activation keys, looping and the end event.

#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "platform/scene/engine.h"
#include "support/log_capture.h"

namespace kb {
namespace {

// Plays an AnimationClip through a ClipPlayer on a small scene and checks the transforms, active
// flags and onEnd count it leaves. The fixture builds the scene and a 3 second clip, a test
// adjusts the clip or the player, calls Play, and Run ticks the engine so that AnimSystem advances
// the playback. What one play leaves behind, such as a deactivated passenger, is still there at
// the next, so replay and loop tests add a key that undoes it. The last test works on a bare clip
// with no engine.
constexpr float kFrame = 1.0f / 60;

// A boarding cutscene: the passenger walks to the bus door and vanishes inside.
class Cutscene : public ::testing::Test {
 protected:
  // The clip's paths start at the object holding the player: "Bus/Door" is the door below the bus
  // below "Boarding". The system has to be registered as a module, since the tests move time
  // forward only through engine ticks.
  void SetUp() override {
    engine.services().anim = &anim;
    engine.AddModule(&anim);
    GameObject& scene = engine.CreateObject("Boarding");
    player = &scene.AddComponent<ClipPlayer>();
    passenger = &engine.CreateObject("Passenger", &scene.transform());
    door =
        &engine.CreateObject("Door", &engine.CreateObject("Bus", &scene.transform()).transform());
    clip = std::make_shared<AnimationClip>("boarding");
    clip->AddPositionKey("Passenger", 0, {0, 0, 0});
    clip->AddPositionKey("Passenger", 2, {4, 0, 2});
    clip->AddEulerKey("Bus/Door", 0, {0, 0, 0});
    clip->AddEulerKey("Bus/Door", 1, {0, 90, 0});
    clip->AddActiveKey("Passenger", 2, false);
    // The last key is at 2 s, so this adds a second in which the final pose is held and onEnd has
    // not fired yet.
    clip->setLength(3);
    player->clip = clip;
    player->onEnd = [this] { ++ends; };
  }
  void Run(float seconds) {
    // Rounding keeps the tick count right when the float division lands just under a whole number:
    // 0.5 s is 30 ticks, 2.9 s is 174.
    for (int n = int(std::lround(seconds / kFrame)); n > 0; --n) engine.Tick(kFrame);
  }

  Engine engine;
  AnimSystem anim{engine};
  ClipPlayer* player = nullptr;
  GameObject* passenger = nullptr;
  GameObject* door = nullptr;
  AnimationClipPtr clip;
  int ends = 0;
};

TEST_F(Cutscene, TracksInterpolateBetweenKeys) {
  player->Play();
  EXPECT_EQ(passenger->transform().localPosition(), (Vector3{0, 0, 0}));
  Run(0.5f);
  // 0.5 s is a quarter of the passenger's 2 s track, giving (4, 0, 2) / 4, and half of the door's
  // 1 s track, giving 45 degrees.
  EXPECT_NEAR(Vector3::Distance(passenger->transform().localPosition(), {1, 0, 0.5f}), 0, 1e-3f);
  EXPECT_NEAR(door->transform().localEulerAngles().y, 45, 0.5f);
  Run(1.0f);  // past the door's last key: it holds
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90, 0.01f);
  EXPECT_TRUE(passenger->activeSelf());
}

TEST_F(Cutscene, EndEventFiresOnceAtTheEndWithTheLastPose) {
  player->Play();
  Run(2.9f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(passenger->activeSelf());  // deactivated by its key at 2 s
  Run(0.2f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(ends, 1);
  // 186 ticks make 3.1 s, yet the time stops at the clip's length.
  EXPECT_FLOAT_EQ(player->time(), 3.0f);
  EXPECT_EQ(passenger->transform().localPosition(), (Vector3{4, 0, 2}));
  Run(1.0f);
  EXPECT_EQ(ends, 1);
}

TEST_F(Cutscene, ReplayingRunsTheActivationKeysAgain) {
  // Without this key nothing would show the passenger again, as the first play leaves it inactive.
  clip->AddActiveKey("Passenger", 0, true);
  player->Play();
  Run(3.1f);
  ASSERT_FALSE(passenger->activeSelf());
  player->Play();  // the inactive passenger is still found and shown again at 0
  EXPECT_TRUE(passenger->activeSelf());
  Run(3.1f);
  EXPECT_EQ(ends, 2);
}

TEST_F(Cutscene, LoopingNeverEnds) {
  player->loop = true;
  clip->AddActiveKey("Passenger", 0, true);
  player->Play();
  Run(3.5f);
  EXPECT_TRUE(player->isPlaying());
  // 3.5 s wraps to 0.5 s: the time past the end carries into the next round.
  EXPECT_NEAR(player->time(), 0.5f, 1e-3f);
  EXPECT_TRUE(passenger->activeSelf());  // shown again when the loop came round
  EXPECT_NEAR(passenger->transform().localPosition().x, 1.0f, 1e-2f);
  EXPECT_EQ(ends, 0);
}

TEST_F(Cutscene, GameTimeScaleStretchesThePlay) {
  engine.time().setTimeScale(0.5f);
  player->Play();
  // 5.9 s at half speed is 2.95 s of clip time, just short of the end; the next 0.2 s brings it to
  // 3.05 s.
  Run(5.9f);
  EXPECT_EQ(ends, 0);
  Run(0.2f);
  EXPECT_EQ(ends, 1);
}

TEST_F(Cutscene, StopAndDeactivationEndWithoutTheEvent) {
  player->Play();
  Run(1.0f);
  player->Stop();
  Vector3 held = passenger->transform().localPosition();
  Run(3.0f);
  EXPECT_EQ(passenger->transform().localPosition(), held);
  player->Play();
  // Switching the object off ends the play, and switching it on does not resume it. The run that
  // follows is longer than the clip, so a resumed play would show up as an end event.
  player->gameObject().SetActive(false);
  player->gameObject().SetActive(true);
  Run(3.5f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(ends, 0);
}

TEST_F(Cutscene, EndEventMayStartTheNextClip) {
  auto next = std::make_shared<AnimationClip>("dropoff");
  // With no length set, the clip lasts until its last key, here 1 s.
  next->AddPositionKey("Passenger", 1, {9, 0, 0});
  player->onEnd = [&] {
    ++ends;
    // The guard keeps the second clip's own end from starting it over. Play is called from inside
    // the event, so the player must not clear its playing state after the callback returns.
    if (ends == 1) player->Play(next);
  };
  player->Play();
  Run(3.1f);
  EXPECT_TRUE(player->isPlaying());
  Run(1.0f);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(passenger->transform().localPosition(), (Vector3{9, 0, 0}));
}

TEST_F(Cutscene, BadPathsAndMissingClipsLogOnce) {
  test::LogCapture log;
  clip->AddPositionKey("Taxi", 1, {1, 1, 1});
  player->Play();
  Run(0.5f);
  auto& empty = engine.CreateObject("Empty").AddComponent<ClipPlayer>();
  empty.Play();
  empty.Play();
  // One error for the unknown path despite 30 ticks, and one for the two plays without a clip.
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("'Taxi'"), std::string::npos);
  EXPECT_NE(log.errors[1].find("has no clip"), std::string::npos);
  EXPECT_NEAR(passenger->transform().localPosition().x, 1.0f, 1e-2f);  // the rest plays on
}

TEST(AnimationClip, KeysSortAndReplace) {
  AnimationClip c;
  c.AddPositionKey("", 2, {2, 0, 0});
  c.AddPositionKey("", 0, {0, 0, 0});
  c.AddPositionKey("", 2, {4, 0, 0});   // replaces
  c.AddPositionKey("", -1, {9, 9, 9});  // taken as 0, replaces
  ASSERT_EQ(c.tracks().size(), 1u);
  EXPECT_EQ(c.tracks()[0].position.size(), 2u);
  EXPECT_FLOAT_EQ(c.length(), 2.0f);
  // The keys left are (9, 9, 9) at 0 and (4, 0, 0) at 2, so time 1 gives their midpoint; time 5
  // holds the last key.
  EXPECT_EQ(AnimationClip::SamplePosition(c.tracks()[0], 1), (Vector3{6.5f, 4.5f, 4.5f}));
  EXPECT_EQ(AnimationClip::SamplePosition(c.tracks()[0], 5), (Vector3{4, 0, 0}));
}

}  // namespace
}  // namespace kb
