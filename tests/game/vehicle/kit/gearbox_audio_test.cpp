// The kit gearbox (bands, pitch, gear changes, needles) and the car's four sounds driven from
// it and from the wheels.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/vehicle/kit/AudioControl.h"
#include "game/vehicle/kit/GearBox.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/audio/audio.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

constexpr float kFrame = 1.0f / 60;

void ExpectSame(const Quaternion& a, const Quaternion& b) {
  EXPECT_NEAR(std::abs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

// The kit car's flag on a sleeping object (only the flag is read), a body that moves at a
// set speed without gravity, and the gearbox on it with bands 0, 30, 60, 100, 200 km/h.
class Gearbox : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().input = &input;
    engine.services().physics = &physics;
    engine.AddModule(&physics);
    auto& flag = engine.CreateObject("KitCar");
    flag.SetActive(false);
    kit = &flag.AddComponent<car>();
    auto& body = engine.CreateObject("Car");
    rb = &body.AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    gb = &body.AddComponent<GearBox>();
    gb->car1 = Ref<car>(kit);
    gb->totalSteps = {0, 30, 60, 100, 200};
    gb->pointerSpeed = Ref<GameObject>(engine.CreateObject("SpeedNeedle"));
    gb->pointerRPM = Ref<GameObject>(engine.CreateObject("RpmNeedle"));
  }
  // Frames at `kmh` with the throttle at `vertical`.
  void Drive(float kmh, float vertical, int frames) {
    input.SetAxis("Vertical", vertical);
    for (int i = 0; i < frames; ++i) {
      input.BeginFrame(kFrame);
      rb->setVelocity({0, 0, kmh / 3.6f});
      engine.Tick(kFrame);
    }
  }
  // One gearbox step at exactly `kmh`, outside the frame loop.
  void Step(float kmh, float vertical) {
    input.SetAxis("Vertical", vertical);
    input.BeginFrame(kFrame);
    gb->speed = kmh;
    gb->FixedUpdate();
  }

  InputState input;
  Physics physics;
  Engine engine;
  car* kit = nullptr;
  Rigidbody* rb = nullptr;
  GearBox* gb = nullptr;
};

TEST_F(Gearbox, ThrottleMovesThePitchATenthOfTheWayPerStepAcrossTheBand) {
  Step(45, 1);  // half way through gear 1's band 30..60: aiming at 1 + 1.4 * 0.5
  EXPECT_NEAR(gb->currentPitch, 1.07f, 1e-5f);
  Step(45, 1);
  EXPECT_NEAR(gb->currentPitch, 1.07f + 0.1f * (1.7f - 1.07f), 1e-5f);
  EXPECT_EQ(gb->currentGear, 1);
  EXPECT_FALSE(gb->shiftinGear);
  gb->currentPitch = 2.39f;
  Step(59.9f, 1);  // percent 99 aims at 2.386: never above maxPitch
  EXPECT_LE(gb->currentPitch, 2.4f);
}

TEST_F(Gearbox, PassingTheTopOfTheBandChangesUpAfterHalfASecond) {
  Drive(55, 1, 60);
  const float before = gb->currentPitch;
  Drive(60, 1, 2);
  EXPECT_TRUE(gb->shiftinGear);
  EXPECT_EQ(gb->currentGear, 1);
  EXPECT_LT(gb->currentPitch, before);  // sinking during the change
  Drive(60, 1, 27);                     // 0.45 s more: still changing
  EXPECT_TRUE(gb->shiftinGear);
  Drive(60, 1, 6);
  EXPECT_FALSE(gb->shiftinGear);
  EXPECT_EQ(gb->currentGear, 2);
  Drive(90, 1, 30);  // climbing again in the band 60..100
  EXPECT_GT(gb->currentPitch, 1.5f);
  EXPECT_EQ(gb->currentGear, 2);
}

TEST_F(Gearbox, ReleasingTheThrottleSnapsTheGearToTheSpeedsBand) {
  gb->currentPitch = 2;
  Step(75, 0);
  EXPECT_EQ(gb->currentGear, 2);
  EXPECT_NEAR(gb->currentPitch, 1.95f, 1e-5f);
  Step(20, -1);  // braking: down-shift the same way
  EXPECT_EQ(gb->currentGear, 0);
}

TEST_F(Gearbox, BandEdgesBelongToTheBandAboveAndAChangeTakesMoreThanHalfASecond) {
  Step(60, 1);  // exactly the top of gear 1's band
  EXPECT_TRUE(gb->shiftinGear);
  gb->shiftinGear = false;
  gb->currentGear = 1;
  Step(60, 0);
  EXPECT_EQ(gb->currentGear, 2) << "60 km/h is in the band 60..100";
  // These steps run outside the frame loop, so no time passes in them.
  ASSERT_EQ(engine.time().deltaTime(), 0);
  gb->currentGear = 1;
  gb->shiftinGear = true;
  gb->timeToShift = 0.5f;
  Step(60, 1);
  EXPECT_TRUE(gb->shiftinGear) << "half a second exactly is not yet enough";
  gb->timeToShift = 0.5001f;
  Step(60, 1);
  EXPECT_FALSE(gb->shiftinGear);
  EXPECT_EQ(gb->currentGear, 2);
}

TEST_F(Gearbox, AChangeUpFinishingInTheTopBandStaysInTheTopGear) {
  gb->currentGear = 2;
  Drive(150, 1, 2);  // past the top of 60..100: changing up
  ASSERT_TRUE(gb->shiftinGear);
  // Let go: the gear snaps to the top band while the change runs out, and the change's end
  // does not count past it.
  for (int k = 0; k < 60 && gb->shiftinGear; ++k) Drive(150, 0, 1);
  EXPECT_FALSE(gb->shiftinGear);
  EXPECT_EQ(gb->currentGear, 3);
}

TEST_F(Gearbox, NeedlesShowSpeedAndRevs) {
  Step(100, 0);
  ExpectSame(gb->pointerSpeed->transform().localRotation(), Quaternion::Euler(-90, -90, 0));
  gb->currentPitch = 2.4f;
  gb->shiftinGear = true;  // hold the pitch close to 2.4
  gb->timeToShift = -100;
  Step(100, 1);
  ExpectSame(gb->pointerRPM->transform().localRotation(),
             Quaternion::Euler(-70 * (gb->currentPitch - 1), -90, 0));
  EXPECT_NEAR(-70 * (gb->currentPitch - 1), -98, 1.0f);
}

TEST_F(Gearbox, AboveTheLastBandTheCarStaysInTheTopGear) {
  gb->currentGear = 3;
  for (int i = 0; i < 60; ++i) Step(260, 1);
  EXPECT_EQ(gb->currentGear, 3);
  EXPECT_FALSE(gb->shiftinGear);
  EXPECT_FLOAT_EQ(gb->currentPitch, 2.4f);
  Step(260, 0);
  EXPECT_EQ(gb->currentGear, 3);
}

TEST_F(Gearbox, DoesNothingButMeasureWhileNotControlled) {
  kit->controlled = false;
  Drive(45, 1, 30);
  EXPECT_NEAR(gb->speed, 45, 0.01f);
  EXPECT_EQ(gb->currentPitch, 1);
}

// The four sources on one object, a sleeping gearbox whose outputs the test sets, and two
// sleeping wheels.
class CarSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    audio.OpenNull();
    engine.services().audio = &audio;
    engine.AddModule(&audio);
    auto& sleeping = engine.CreateObject("Sleeping");
    sleeping.SetActive(false);
    kit = &sleeping.AddComponent<car>();
    gb = &sleeping.AddComponent<GearBox>();
    for (int i = 0; i < 2; ++i)
      wheels.push_back(
          &engine.CreateObject("Wheel", &sleeping.transform()).AddComponent<skidMarks>());
    auto& obj = engine.CreateObject("Sounds");
    const auto clip = AudioClip::FromSamples("loop", std::vector<float>(44100, 0.1f), 1, 44100);
    for (int i = 0; i < 4; ++i) {
      auto& s = obj.AddComponent<AudioSource>();
      s.setClip(clip);
      s.setLoop(true);
      s.setVolume(0);
      sources.push_back(&s);
    }
    ac = &obj.AddComponent<AudioControl>();
    ac->car1 = Ref<car>(kit);
    ac->GB = Ref<GearBox>(gb);
    for (auto* w : wheels) ac->SM.emplace_back(w);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }

  Engine engine;
  AudioSystem audio{engine};
  car* kit = nullptr;
  GearBox* gb = nullptr;
  std::vector<skidMarks*> wheels;
  std::vector<AudioSource*> sources;
  AudioControl* ac = nullptr;
};

TEST_F(CarSounds, RollingAndEngineFollowTheGearbox) {
  gb->speed = 10;
  gb->currentPitch = 1.6f;
  Step();
  EXPECT_FLOAT_EQ(sources[2]->volume(), 0.5f);
  EXPECT_NEAR(sources[2]->pitch(), 1.14f, 1e-5f);
  EXPECT_FLOAT_EQ(sources[0]->pitch(), 0.8f);
  EXPECT_NEAR(sources[0]->volume(), 0.05f, 1e-5f);
  Step(30);
  EXPECT_FLOAT_EQ(sources[0]->volume(), 1.0f);  // limited by the source
  gb->shiftinGear = true;
  Step(30);
  EXPECT_NEAR(sources[0]->volume(), 0.2f, 0.051f);
  // The rolling volume follows the speed below 14 km/h and stays where it was from there on.
  const struct {
    float speed, volume;
  } rolling[] = {{13.9f, 0.695f}, {14, 0.695f}, {16, 0.695f}, {30, 0.695f}, {4, 0.2f}};
  for (const auto& r : rolling) {
    gb->speed = r.speed;
    Step();
    EXPECT_NEAR(sources[2]->volume(), r.volume, 1e-5f) << r.speed << " km/h";
  }
}

TEST_F(CarSounds, SkidAndBumpFromTheWheels) {
  Step();
  wheels[1]->skid = true;
  Step();
  EXPECT_TRUE(ac->skidPlay);
  EXPECT_TRUE(sources[1]->isPlaying());
  wheels[1]->skid = false;
  Step();
  EXPECT_FALSE(sources[1]->isPlaying());
  wheels[0]->bump = wheels[1]->bump = true;
  wheels[0]->bumpVolume = 0.3f;
  wheels[1]->bumpVolume = 0.5f;
  wheels[1]->bumpPitch = 1.2f;
  Step();
  EXPECT_FLOAT_EQ(sources[3]->volume(), 0.5f);  // the last bumping wheel's values stand
  EXPECT_FLOAT_EQ(sources[3]->pitch(), 1.2f);
  EXPECT_TRUE(sources[3]->isPlaying());
  // A wheel that does not bump lends the sound nothing.
  wheels[0]->bumpPitch = 0.9f;
  wheels[1]->bump = false;
  Step();
  EXPECT_FLOAT_EQ(sources[3]->volume(), 0.3f);
  EXPECT_FLOAT_EQ(sources[3]->pitch(), 0.9f);
}

TEST_F(CarSounds, ControlPassingAwayStopsAllFourAndComingBackStartsThem) {
  Step();  // the first controlled frame starts all four
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
  Step();
  EXPECT_FALSE(sources[1]->isPlaying());  // no wheel skids
  kit->controlled = false;
  Step();
  for (auto* s : sources) EXPECT_FALSE(s->isPlaying());
  // Parked, the gearbox no longer steers the sounds.
  const float pitch = sources[0]->pitch(), rolling = sources[2]->volume();
  gb->currentPitch = 2;
  gb->speed = 10;
  wheels[0]->bump = true;
  Step();
  EXPECT_FLOAT_EQ(sources[0]->pitch(), pitch);
  EXPECT_FLOAT_EQ(sources[2]->volume(), rolling);
  EXPECT_FALSE(sources[3]->isPlaying());
  wheels[0]->bump = false;
  kit->controlled = true;
  Step();
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace kb::game
