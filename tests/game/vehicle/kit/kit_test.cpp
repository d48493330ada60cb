// The car kit: the kit car's throttle, drag, brake and camera keys; skid-mark strips and their
// five-second life; bumps; crash sound strength from a collision's relative velocity.

#include <gtest/gtest.h>

#include <memory>

#include "game/vehicle/SteeringWheelRotation.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/collisionSound.h"
#include "game/vehicle/kit/destroyAfter.h"
#include "game/vehicle/kit/help.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/audio/audio.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"

namespace kb::game {
namespace {

// Drives the kit's scripts in a small engine that has only input, physics and the objects a test
// creates. KitFixture runs the frames; KitCar and CrashFixture add a car or a hull on a kinematic
// body, and SkidWheel adds a mark-laying wheel to that car. Many tests step once so that the
// scripts can set themselves up, then write state by hand and call a single method. That state has
// to be written after the last Step, since a whole frame may overwrite it.
struct KitFixture {
  KitFixture() {
    engine.services().input = &input;
    engine.services().physics = &physics;
    engine.AddModule(&physics);
  }
  // One frame; `press` is a key that goes down this frame.
  void Step(const char* press = nullptr) {
    if (press) input.KeyDown(press);
    input.BeginFrame(1.0f / 60.0f);
    engine.Tick(1.0f / 60.0f);
    // The key goes up after the tick, so a later Step with the same key counts as a new press.
    if (press) input.KeyUp(press);
  }
  int Marks() const {
    int n = 0;
    // The engine's list may hold empty slots and objects already marked destroyed, so both are
    // skipped.
    for (GameObject* o : engine.AllObjects())
      if (o && o->name() == "Mark" && !o->destroyed()) ++n;
    return n;
  }

  // Declared before the engine, which holds pointers to both: members are destroyed in reverse
  // order, so the engine goes first.
  InputState input;
  Physics physics;
  Engine engine;
};

// A kit car without its body's physics: four wheel colliders, a rear light, three rigs.
struct KitCar : KitFixture {
  KitCar() {
    GameObject& root = engine.CreateObject("KitCar");
    auto& rb = root.AddComponent<Rigidbody>();
    // Kinematic, so neither gravity nor wheel torque moves the car while a test sets its speed by
    // hand.
    rb.setIsKinematic(true);
    kit = &root.AddComponent<car>();
    auto wheel = [&](const char* name) {
      auto& w = engine.CreateObject(name, &root.transform()).AddComponent<WheelCollider>();
      return Ref<WheelCollider>(w);
    };
    kit->WheelFrontLeft = wheel("FL");
    kit->WheelFrontRight = wheel("FR");
    kit->WheelRearLeft = wheel("RL");
    kit->WheelRearRight = wheel("RR");
    auto& light = engine.CreateObject("BackLight", &root.transform());
    lightMat = std::make_shared<Material>("Unlit");
    // The starting alpha of 0.3 differs from the 1 and 0.5 the brake test expects, so a light that
    // was never tinted cannot pass.
    lightMat->SetColor("_TintColor", Color(1, 0, 0, 0.3f));
    lightRenderer = &light.AddComponent<MeshRenderer>(lightMat);
    kit->backLights.push_back(Ref<GameObject>(light));
    // The order matters: index 1 is the cabin view, the one that shows the hands and carries the
    // main camera.
    for (const char* n : {"Rig0", "Rig1", "Rig2"})
      kit->cams.push_back(Ref<GameObject>(engine.CreateObject(n, &root.transform())));
    hands = &engine.CreateObject("Hands", &root.transform());
    kit->hands = Ref<GameObject>(*hands);
    engine.CreateObject("Main Camera").setTag("MainCamera");
  }
  float rearTorque() const { return kit->WheelRearLeft->motorTorque; }
  car* kit = nullptr;
  GameObject* hands = nullptr;
  float lightAlpha() { return lightRenderer->material()->GetColor("_TintColor").a; }
  std::shared_ptr<Material> lightMat;
  MeshRenderer* lightRenderer = nullptr;
};

// The expected torque is the drive part less Cdrag times speed squared, with speed in km/h. At 20
// km/h in reverse that is -1000 - 0.2 * 400 = -1080; at 30 km/h the reverse drive is refused and
// only -180 is left.
TEST(KitCar, ThrottleReverseAndDrag) {
  struct Case {
    float vertical, speed, torque;
  } cases[] = {
      {0.0f, 50, -0.2f * 50 * 50},          // coasting: only the drag
      {1.0f, 0, 1000},                      // full throttle at rest
      {-1.0f, 30, -0.2f * 30 * 30},         // no reverse above 20 km/h
      {-1.0f, 20, -1000 - 0.2f * 20 * 20},  // reverse up to 20 km/h itself
      {-1.0f, 15, -1000 - 0.2f * 15 * 15}   // reverse at walking pace
  };
  for (const Case& c : cases) {
    KitCar f;
    f.Step();
    f.kit->speed = c.speed;
    // control() is called on its own below, so the drag has to be brought in line with the new
    // speed here.
    f.kit->Fdrag = f.kit->Cdrag * c.speed * c.speed;
    f.input.SetAxis("Vertical", c.vertical);
    // An input frame of zero length takes in the axis without a scene tick, which could replace
    // the speed just set.
    f.input.BeginFrame(0);
    f.kit->control();
    EXPECT_FLOAT_EQ(f.rearTorque(), c.torque) << c.vertical << " at " << c.speed;
    EXPECT_FLOAT_EQ(f.kit->WheelRearRight->motorTorque, c.torque);
    EXPECT_FLOAT_EQ(f.kit->WheelFrontLeft->motorTorque, 0) << "rear-wheel drive only";
  }
}

// The lock is 32 degrees less 31 * v / 45, with v in m/s and never under 1 degree. The cabin wheel
// turns ten times that, while the road wheels are also capped at 14. The input scales the capped
// value: at rest, -0.5 gives -7 on the road and -0.5 * 32 * 10 = -160 in the cabin.
TEST(KitCar, SteersTheFrontWheelsWithinALockThatShrinksWithSpeed) {
  struct Case {
    float horizontal, speed;  // km/h
    float wheels, cabinWheel;
  } cases[] = {
      {1, 0, 14, 320},                                              // at rest the wheels' own limit
      {-0.5f, 0, -7, -160},                                         //
      {1, 108, 32 - 31 * 30.0f / 45, 10 * (32 - 31 * 30.0f / 45)},  // 30 m/s: under the limit
      {1, 162, 1, 10},                                              // 45 m/s and faster: 1 degree
      {1, 300, 1, 10},
  };
  for (const Case& c : cases) {
    KitCar f;
    auto& shown = f.kit->gameObject().AddComponent<SteeringWheelRotation>();
    // Its own control is off, so the angle checked further down is the one Steer() hands over.
    shown.controlled = false;
    auto& wheel = f.engine.CreateObject("SteeringWheel", &f.kit->transform());
    // The tilt is set before the first frame, so the script can take it as the rest position that
    // later turns build on.
    wheel.transform().setLocalRotation(Quaternion::Euler(-60, 0, 0));
    shown.steerWheel = Ref<Transform>(wheel.transform());
    f.kit->steerWheel = Ref<Transform>(wheel.transform());
    f.Step();
    f.kit->speed = c.speed;
    f.input.SetAxis("Horizontal", c.horizontal);
    f.input.BeginFrame(0);
    f.kit->Steer();
    EXPECT_NEAR(f.kit->WheelFrontLeft->steerAngle, c.wheels, 1e-4) << c.speed;
    EXPECT_NEAR(f.kit->WheelFrontRight->steerAngle, c.wheels, 1e-4) << c.speed;
    EXPECT_EQ(f.kit->WheelRearLeft->steerAngle, 0);
    EXPECT_NEAR(f.kit->steerWheelAngle, c.cabinWheel, 1e-3) << c.speed;
    EXPECT_NEAR(shown.steerWheelAngle, c.cabinWheel, 1e-3) << "the hands read it here";
    // The turn is applied after the tilt, about the wheel's own y axis. The dot product keeps its
    // sign, so the negated quaternion would fail although it is the same rotation.
    EXPECT_GT(Quaternion::Dot(wheel.transform().localRotation(),
                              Quaternion::Euler(-60, 0, 0) * Quaternion::Euler(0, c.cabinWheel, 0)),
              0.9999f);
  }
}

// Braking shows as a light alpha of 1 and released brakes as 0.5. The first half runs whole
// frames; the second calls HandBrake() directly so that the speed of 80 stands.
TEST(KitCar, BrakesOnJumpOrAtStandstillAndTintsTheLights) {
  KitCar f;
  f.Step();
  EXPECT_FLOAT_EQ(f.kit->color.r, 1) << "tint taken from the first rear light";
  // Standing without input: held.
  f.Step();
  f.Step();
  EXPECT_TRUE(f.kit->braked);
  EXPECT_FLOAT_EQ(f.kit->WheelRearLeft->brakeTorque, 1000);
  EXPECT_FLOAT_EQ(f.lightAlpha(), 1);
  // Throttle: brakes off, lights dim.
  f.input.SetAxis("Vertical", 1);
  f.Step();
  f.Step();
  EXPECT_FALSE(f.kit->braked);
  EXPECT_FLOAT_EQ(f.kit->WheelRearLeft->brakeTorque, 0);
  EXPECT_FLOAT_EQ(f.lightAlpha(), 0.5f);
  // Jump brakes at any speed.
  f.input.KeyDown("Space");
  f.input.BeginFrame(0);
  f.kit->speed = 80;
  f.kit->HandBrake();
  EXPECT_TRUE(f.kit->braked);
  // The throttle axis is still at 1 from above, so this shows that braking cuts the drive.
  EXPECT_FLOAT_EQ(f.kit->WheelRearRight->motorTorque, 0);
  EXPECT_FLOAT_EQ(f.kit->color.a, 1);
  f.input.KeyUp("Space");
  f.input.BeginFrame(0);
  f.kit->HandBrake();
  // No tick has run since the release, so the car's own color is checked and not the light's
  // material.
  EXPECT_FLOAT_EQ(f.kit->color.a, 0.5f);
}

// Three presses go once round the rigs and back to the first, so the wrap from 2 to 0 is covered.
TEST(KitCar, CKeyCyclesRigsAndHandsShowOnlyInTheCabin) {
  KitCar f;
  f.Step();
  EXPECT_FALSE(f.hands->activeSelf());
  EXPECT_FALSE(f.kit->cams[1]->activeSelf());
  Transform& cabin = f.kit->cams[1]->transform();
  Transform& cam = f.engine.FindWithTag("MainCamera")->transform();
  const int expected[] = {1, 2, 0};
  for (int want : expected) {
    f.Step("C");
    EXPECT_EQ(f.kit->i, want);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.kit->cams[k]->activeSelf(), k == want);
    EXPECT_EQ(f.hands->activeSelf(), want == 1);
    // Only the in-car view carries the main camera with it, every frame.
    cam.SetPositionAndRotation({0, 50, 0}, Quaternion::identity());
    // The two poses are far apart, so a camera that was copied and one left alone cannot be
    // confused.
    cabin.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 40, 0));
    f.Step();
    if (want == 1) {
      EXPECT_EQ(cam.position(), cabin.position());
      EXPECT_GT(Quaternion::Dot(cam.rotation(), cabin.rotation()), 0.9999f);
    } else {
      EXPECT_EQ(cam.position(), Vector3(0, 50, 0)) << "rig " << want;
    }
  }
}

// hide starts false, so an odd number of presses leaves it true and an even number false.
TEST(KitHelp, HTogglesOncePerPress) {
  KitFixture f;
  auto& h = f.engine.CreateObject("Help").AddComponent<help>();
  f.Step();
  f.Step("H");
  EXPECT_TRUE(h.hide);
  f.Step();
  EXPECT_TRUE(h.hide) << "holding H does not toggle again";
  f.Step("H");
  EXPECT_FALSE(h.hide);
}

struct SkidWheel : KitCar {
  SkidWheel() {
    marks = &kit->WheelRearLeft->gameObject().AddComponent<skidMarks>();
    marks->car1 = Ref<car>(*kit);
    marks->skidMaterial = std::make_shared<Material>("Unlit");
  }
  skidMarks* marks = nullptr;
};

// Each SkidMesh() call lays one object with a four-vertex piece. Vertices 0 and 1 are the back
// edge and 2 and 3 the front edge, going round the piece, so a following piece starts with its 0
// and 1 on the previous 3 and 2.
TEST(SkidMarks, StripsShareEdgesAndNewRunsStartFlat) {
  SkidWheel f;
  f.Step();
  f.marks->hit.point = {0, 0, 0};
  f.marks->SkidMesh();
  f.marks->hit.point = {0, 0, 1};
  // No frame runs between the two calls, because a frame without a skid would end the run and the
  // second piece would start flat too.
  f.marks->SkidMesh();
  std::vector<Mesh*> meshes;
  // Relies on the engine listing objects in the order they were created, so that meshes[0] is the
  // first piece.
  for (GameObject* o : f.engine.AllObjects())
    if (o->name() == "Mark") meshes.push_back(o->GetComponent<MeshFilter>()->mesh().get());
  ASSERT_EQ(meshes.size(), 2u);
  const auto& first = meshes[0]->vertices();
  EXPECT_EQ(first[0], first[3]) << "the first piece of a run has no length";
  const auto& second = meshes[1]->vertices();
  EXPECT_EQ(second[0], first[3]);
  EXPECT_EQ(second[1], first[2]);
  EXPECT_FLOAT_EQ(second[2].z, 1);
  // The left edge lies 0.2 m from the contact point, and the mark is lifted 0.01 m above it.
  EXPECT_FLOAT_EQ(second[2].x, -0.2f);
  EXPECT_FLOAT_EQ(second[2].y, 0.01f);
  EXPECT_GT(meshes[1]->normals()[0].y, 0.9f) << "moving forwards, the faces point up";
  // u across the mark (1 on its +x edge), v along it (1 at the front edge).
  const std::vector<Vector2> uv{{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(meshes[1]->uv(), uv);
  // A frame without a skid closes the run.
  f.Step();
  EXPECT_EQ(f.marks->skidding, 0);
}

// One piece a frame at 60 frames a second for five seconds makes 300; the margin of one allows for
// rounding in the summed frame times. The 600 frames last twice a piece's life, so the count has
// levelled off, and 301 frames without new pieces outlast the youngest.
TEST(SkidMarks, PiecesLiveFiveSecondsSoOneWheelKeepsAboutThreeHundred) {
  SkidWheel f;
  int most = 0;
  for (int frame = 0; frame < 600; ++frame) {
    f.marks->SkidMesh();
    f.Step();
    most = std::max(most, f.Marks());
  }
  EXPECT_LE(most, 301);
  EXPECT_GE(most, 299);
  for (int frame = 0; frame < 301; ++frame) f.Step();
  EXPECT_EQ(f.Marks(), 0);
}

TEST(SkidMarks, APieceGoesInTheFrameItsAgeReachesFiveSeconds) {
  KitFixture f;
  GameObject& piece = f.engine.CreateObject("Mark");
  piece.AddComponent<destroyAfter>();
  // A tick may remove the object, so it is watched through a Ref, and both an empty Ref and a
  // destroyed object count as gone.
  Ref<GameObject> alive(piece);
  for (int k = 0; k < 19; ++k) f.engine.Tick(0.25f);  // quarter seconds add up exactly
  EXPECT_TRUE(alive && !alive->destroyed()) << "4.75 s old";
  f.engine.Tick(0.25f);
  EXPECT_TRUE(!alive || alive->destroyed()) << "5 s old";
}

// The pitches fit (stress - 4000) / 14000, limited to 1: 11000 gives 7000 / 14000 = 0.5. All cases
// share one wheel and their order matters: the first shows the starting zeros, and the last shows
// that a load without a bump keeps the previous pitch and volume.
TEST(SkidMarks, BumpStrengthFromTheLoadDrop) {
  SkidWheel f;
  struct Case {
    float stress;
    bool bump;
    float pitch, volume;
  } cases[] = {{4000, false, 0, 0},
               {11000, true, 0.5f, 0.4f},
               {18000, true, 1, 0.6f},
               {30000, true, 1, 0.6f},
               {-500, false, 1, 0.6f}};
  for (const Case& c : cases) {
    f.marks->BumpPlay(c.stress);
    EXPECT_EQ(f.marks->bump, c.bump) << c.stress;
    EXPECT_FLOAT_EQ(f.marks->bumpPitch, c.pitch) << c.stress;
    EXPECT_FLOAT_EQ(f.marks->bumpVolume, c.volume) << c.stress;
  }
}

TEST(SkidMarks, AParkedCarLaysNothing) {
  SkidWheel f;
  // Switched off before the first frame, so no controlled frame can lay a mark or change skid.
  f.kit->controlled = false;
  f.input.SetAxis("Vertical", 1);
  f.marks->skid = true;
  for (int k = 0; k < 10; ++k) f.Step();
  EXPECT_EQ(f.Marks(), 0);
  EXPECT_TRUE(f.marks->skid) << "outputs keep their values";
}

struct CrashFixture : KitFixture {
  CrashFixture() {
    GameObject& body = engine.CreateObject("Body");
    rb = &body.AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    hull = &body.AddComponent<BoxCollider>();
    sound = &body.AddComponent<collisionSound>();
    // 441 samples at 44100 Hz last 10 ms. Each set holds a single clip, so the clip's name tells
    // which set was chosen.
    middle = AudioClip::FromSamples("crash_medium", std::vector<float>(441, 0.1f), 1, 44100);
    great = AudioClip::FromSamples("crash_strong", std::vector<float>(441, 0.1f), 1, 44100);
    sound->middleSound = {middle};
    sound->greatSound = {great};
    wall = &engine.CreateObject("Wall").AddComponent<BoxCollider>();
    // The wheel is not a child of the body, so its contacts can only be left out for being a
    // wheel's, not for belonging to the same car.
    f_wheel = &engine.CreateObject("Wheel").AddComponent<WheelCollider>();
    // The fixture never sets colAudio, yet tests use it at once; this first frame gives the script
    // time to provide it.
    Step();
  }
  Collision Hit(int contacts, float speed, Collider* other) {
    Collision c;
    c.relativeVelocity = {0, 0, -speed};
    c.collider = other;
    // Each contact names the hull as the car's own side; a test can replace that to act as a
    // wheel's contact.
    for (int k = 0; k < contacts; ++k) c.contacts.push_back({{}, {}, hull, other});
    return c;
  }
  // Runs frames until the open window closes; the impact speed judged then.
  float Judge() {
    // Twenty frames are a third of a second, longer than the longest window of 0.14 s. A window
    // that gathered nothing leaves the local velocity at zero and is passed over, so 0 comes back
    // when no impact was judged.
    for (int k = 0; k < 20; ++k) {
      Step();
      if (sound->localImpactVelocity.magnitude() > 0) return sound->impactSpeed;
    }
    return 0;
  }
  Rigidbody* rb = nullptr;
  BoxCollider* hull = nullptr;
  BoxCollider* wall = nullptr;
  WheelCollider* f_wheel = nullptr;
  collisionSound* sound = nullptr;
  AudioClipPtr middle, great;
};

// Within one collision the k-th contact adds k times the velocity, so four contacts at 10 give 10
// + 20 + 30 + 40 = 100. Between the thresholds 20 and 100, both exclusive, the volume is 0.4 +
// (impact - 20) / 80: an impact of 60 gives 0.9.
TEST(CollisionSound, StrengthFromContactsAndRelativeSpeed) {
  struct Case {
    int contacts;
    float speed;
    float impact;
    const char* clip;  // nullptr: nothing plays
    float volume;
  } cases[] = {
      {3, 10, 60, "crash_medium", 0.9f},  // 1 + 2 + 3 times the velocity
      {4, 10, 100, nullptr, 0},           // exactly the strong threshold: silent
      {1, 20, 20, nullptr, 0},            // exactly the medium threshold: silent
      {2, 50, 150, "crash_strong", 1},
  };
  for (const Case& c : cases) {
    CrashFixture f;
    // Cleared first, so a clip found afterwards was set by this impact.
    f.sound->colAudio->setClip(nullptr);
    f.sound->ProcessContact(f.Hit(c.contacts, c.speed, f.wall));
    EXPECT_NEAR(f.Judge(), c.impact, 1e-3) << c.contacts << " x " << c.speed;
    if (c.clip) {
      ASSERT_TRUE(f.sound->colAudio->clip());
      EXPECT_EQ(f.sound->colAudio->clip()->name(), c.clip);
      EXPECT_FLOAT_EQ(f.sound->colAudio->volume(), c.volume);
    } else {
      EXPECT_FALSE(f.sound->colAudio->clip()) << c.contacts << " x " << c.speed;
    }
  }
}

TEST(CollisionSound, ShortJitteredWindowsRoutedToCollisionsAndLouderForTheStrongSet) {
  CrashFixture f;
  // Set after the script's first frame, so the mixer group has to be picked up later than at
  // start.
  f.sound->masterMixer = AudioMixer::CreateDefault();
  EXPECT_FLOAT_EQ(f.sound->colAudio->spatialBlend(), 0.8f);
  // A small knock every frame: each window that closes judges what it gathered.
  int windows = 0;
  // 120 frames are two seconds. A window gathers about nine knocks of strength 1 at most, below
  // the medium threshold, so windows are counted by the velocity they leave behind and not by
  // sounds.
  for (int k = 0; k < 120; ++k) {
    f.sound->ProcessContact(f.Hit(1, 1, f.wall));
    f.Step();
    if (f.sound->localImpactVelocity.magnitude() > 0) ++windows;
  }
  EXPECT_GE(windows, 2 / 0.14f - 1) << "windows close 0.06 to 0.14 s apart";
  EXPECT_LE(windows, 2 / 0.06f + 1);
  ASSERT_TRUE(f.sound->colAudio->outputAudioMixerGroup());
  EXPECT_EQ(f.sound->colAudio->outputAudioMixerGroup(),
            f.sound->masterMixer->FindMatchingGroups("collisions").front());
  // Another car's body counts like a wall; a medium hit then a strong one sets full volume.
  GameObject& other = f.engine.CreateObject("OtherCar");
  other.AddComponent<Rigidbody>().setIsKinematic(true);
  auto& otherHull = other.AddComponent<BoxCollider>();
  // Without this reset the leftover knocks would add to the 30 expected next.
  f.sound->sumImpactVelocity = {};  // the knocks of a window still open
  f.sound->ProcessContact(f.Hit(1, 30, &otherHull));
  EXPECT_NEAR(f.Judge(), 30, 1e-3);
  // An impact of 30 is 10 above the medium threshold, and 10 / 80 is the 0.125.
  EXPECT_FLOAT_EQ(f.sound->colAudio->volume(), 0.125f + 0.4f);
  f.sound->ProcessContact(f.Hit(1, 120, f.wall));
  EXPECT_NEAR(f.Judge(), 120, 1e-3);
  EXPECT_FLOAT_EQ(f.sound->colAudio->volume(), 1);
  EXPECT_EQ(f.sound->colAudio->clip()->name(), "crash_strong");
}

TEST(CollisionSound, OwnBodyAndWheelContactsAddNothingAndAWindowAddsUp) {
  CrashFixture f;
  // A child of the car's body with no body of its own, so it counts as part of the same car.
  auto& own = f.engine.CreateObject("Bumper", &f.rb->transform()).AddComponent<BoxCollider>();
  f.sound->ProcessContact(f.Hit(2, 40, &own));
  f.sound->ProcessContact(f.Hit(2, 40, f.f_wheel));
  Collision fromWheel = f.Hit(1, 40, f.wall);
  fromWheel.contacts[0].thisCollider = f.f_wheel;
  f.sound->ProcessContact(fromWheel);
  // The sum is read before any frame runs, so zero means nothing was added, not that a window
  // closed and cleared it.
  EXPECT_EQ(f.sound->sumImpactVelocity.magnitude(), 0);
  // The impact is kept as the car feels it: a car turned to face +X is hit from its right
  // by a velocity along world -Z.
  f.rb->transform().setRotation(Quaternion::Euler(0, 90, 0));
  f.sound->ProcessContact(f.Hit(1, 10, f.wall));
  // The car's right now points along world -Z, so (0, 0, -10) becomes +10 on its local x.
  EXPECT_NEAR(f.sound->sumImpactVelocity.x, 10, 1e-4);
  EXPECT_NEAR(f.sound->sumImpactVelocity.z, 0, 1e-4);
  f.sound->sumImpactVelocity = {};
  // Two hits before the window closes are judged as one.
  f.sound->ProcessContact(f.Hit(1, 15, f.wall));
  f.sound->ProcessContact(f.Hit(1, 15, f.wall));
  // Contact weights start again with each collision: two single contacts give 15 + 15 = 30, where
  // one collision with two contacts would give 15 + 30 = 45.
  EXPECT_NEAR(f.Judge(), 30, 1e-3);
}

}  // namespace
}  // namespace kb::game
