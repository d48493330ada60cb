#include "content/kit/kit_car.h"

#include "content/car/car_body.h"
#include "content/kit/driver.h"
#include "content/kit/kit_art.h"
#include "content/kit/kit_cabin.h"
#include "game/vehicle/SteeringWheelRotation.h"
#include "game/vehicle/kit/AudioControl.h"
#include "game/vehicle/kit/GearBox.h"
#include "game/vehicle/kit/cameraControl.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/carCamera.h"
#include "game/vehicle/kit/collisionSound.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace kb::content {

using namespace detail;

namespace {

struct KitSounds {
  AudioClipPtr engine, skid, rolling, bump;
  std::vector<AudioClipPtr> medium, strong;
};

void AddWheels(Engine& e, Transform& t, game::car& kit, const KitArt& art) {
  struct W {
    const char* name;
    float x, z;
    bool rear;
  };
  const W wheels[] = {{"WheelFL", -kWheelX, kWheelZ, false},
                      {"WheelFR", kWheelX, kWheelZ, false},
                      {"WheelRL", -kWheelX, -kWheelZ, true},
                      {"WheelRR", kWheelX, -kWheelZ, true}};
  Ref<WheelCollider> colliders[4];
  Ref<GameObject> models[4];
  for (int k = 0; k < 4; ++k) {
    GameObject& w = e.CreateObject(wheels[k].name, &t);
    w.transform().setLocalPosition({wheels[k].x, kWheelMountY, wheels[k].z});
    auto& wc = w.AddComponent<WheelCollider>();
    wc.radius = kWheelRadius;
    colliders[k] = Ref<WheelCollider>(wc);
    auto& marks = w.AddComponent<game::skidMarks>();
    marks.car1 = Ref<game::car>(kit);
    marks.rear = wheels[k].rear;
    marks.skidMaterial = art.skid;
    GameObject& model = e.CreateObject(std::string(wheels[k].name) + "Model", &t);
    model.transform().setLocalPosition({wheels[k].x, kWheelMountY - 0.1f, wheels[k].z});
    model.AddComponent<MeshFilter>(art.wheel);
    model.AddComponent<MeshRenderer>().setSharedMaterials(art.wheelMats);
    models[k] = Ref<GameObject>(model);
  }
  kit.WheelFrontLeft = colliders[0];
  kit.WheelFrontRight = colliders[1];
  kit.WheelRearLeft = colliders[2];
  kit.WheelRearRight = colliders[3];
  kit.wheelFL = models[0];
  kit.wheelFR = models[1];
  kit.wheelRL = models[2];
  kit.wheelRR = models[3];
}

// The four looping car sounds on their own object, so that the crash sound's source on the
// body is not among them.
void AddSounds(Engine& e, Transform& t, game::car& kit, game::GearBox& gears,
               const KitSounds& clips) {
  GameObject& sounds = e.CreateObject("Sounds", &t);
  sounds.transform().setLocalPosition({0, 0.6f, 0.8f});
  const struct {
    AudioClipPtr clip;
    bool loop;
    float volume;
  } roles[] = {{clips.engine, true, 0},
               {clips.skid, true, 0.8f},
               {clips.rolling, true, 0},
               {clips.bump, false, 0.4f}};
  for (const auto& r : roles) {
    auto& s = sounds.AddComponent<AudioSource>();
    s.setClip(r.clip);
    s.setLoop(r.loop);
    s.setVolume(r.volume);
    s.setSpatialBlend(0.6f);
  }
  auto& audio = sounds.AddComponent<game::AudioControl>();
  audio.car1 = Ref<game::car>(kit);
  audio.GB = Ref<game::GearBox>(gears);
  for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
    if (Ref<Transform> wheel = t.Require(w))
      if (Ref<game::skidMarks> marks = wheel->gameObject().Require<game::skidMarks>())
        audio.SM.push_back(marks);
}

void AddCameraSlots(Engine& e, Transform& t, game::car& kit) {
  // The point the chase camera looks at: above the roof, so that the ray back to the
  // camera clears the car's own hull.
  GameObject& look = e.CreateObject("LookPoint", &t);
  look.transform().setLocalPosition({0, 1.0f, 0});

  GameObject& chase = e.CreateObject("ChaseRig", &t);
  auto& follow = chase.AddComponent<game::carCamera>();
  follow.car1 = Ref<game::car>(kit);
  follow.target = Ref<Transform>(look.transform());
  follow.height = 1.0f;
  follow.ignoreLayers = 0;  // every collider blocks the view

  GameObject& cabin = e.CreateObject("CabinRig", &t);
  // The driver's eyes, above and behind the shoulders.
  cabin.transform().setLocalPosition({-0.38f, 1.36f, -0.24f});
  cabin.transform().setLocalEulerAngles({9, 0, 0});

  // The orbit starts behind and above the car, looking at the roof, and swings there from
  // straight ahead when first chosen.
  GameObject& orbit = e.CreateObject("OrbitRig", &t);
  orbit.transform().setLocalEulerAngles({18, 35, 0});
  auto& around = orbit.AddComponent<game::cameraControl>();
  around.car1 = Ref<game::car>(kit);
  around.target = Ref<Transform>(look.transform());
  around.xSpeed = 4;
  around.ySpeed = 2;
  around.distance = 7;

  kit.cams = {Ref<GameObject>(chase), Ref<GameObject>(cabin), Ref<GameObject>(orbit)};
}

}  // namespace

Template KitCarTemplate(Assets& assets) {
  auto art = std::make_shared<KitArt>();
  SoundBank& bank = assets.sounds();
  KitSounds clips{bank.Get("engine"),
                  bank.Get("skid"),
                  bank.Get("rolling"),
                  bank.Get("bump"),
                  {bank.Get("crash_medium"), bank.Get("bump")},
                  {bank.Get("crash_strong")}};
  return Template("KitCar", [art, clips](Engine& e) -> GameObject& {
    GameObject& root = e.CreateObject("KitCar");
    Transform& t = root.transform();
    auto& rb = root.AddComponent<Rigidbody>();
    rb.setMass(1200);
    // The hull clears the road by 0.3 m so the car rests on its wheels.
    auto& hull = root.AddComponent<BoxCollider>();
    hull.setSize({1.8f, 0.9f, 4.35f});
    hull.setCenter({0, 0.75f, 0});
    GameObject& shell = e.CreateObject("Body", &t);
    shell.AddComponent<MeshFilter>(art->shell);
    shell.AddComponent<MeshRenderer>().setSharedMaterials(art->shellMats);

    auto& kit = root.AddComponent<game::car>();
    GameObject& com = e.CreateObject("CenterOfMass", &t);
    com.transform().setLocalPosition({0, 0.1f, 0.1f});
    kit.centerOfMass = Ref<Transform>(com.transform());
    AddWheels(e, t, kit, *art);

    for (float x : {-0.59f, 0.59f}) {
      GameObject& light = e.CreateObject(x < 0 ? "BackLightL" : "BackLightR", &t);
      // Over the shell's tail lamp (0.34 x 0.1 m), a few millimetres proud of it and no
      // larger, so the glow never spills onto the paint beside it.
      light.transform().setLocalPosition({x, 0.63f, -2.17f});
      light.transform().setLocalScale({0.74f, 0.72f, 0.14f});
      light.AddComponent<MeshFilter>(art->lens);
      light.AddComponent<MeshRenderer>(art->backLight).castShadows = false;
      kit.backLights.push_back(Ref<GameObject>(light));
    }

    KitCabin cabin = AddKitCabin(e, t, *art);
    kit.steerWheel = Ref<Transform>(*cabin.steeringWheel);
    // The hands read the cabin wheel's angle here; the car writes it, so this one stays idle.
    auto& shown = root.AddComponent<game::SteeringWheelRotation>();
    shown.controlled = false;
    shown.steerWheel = kit.steerWheel;
    shown.RB = Ref<Rigidbody>(rb);
    kit.hands = Ref<GameObject>(AddDriver(e, root));

    auto& gears = root.AddComponent<game::GearBox>();
    gears.car1 = Ref<game::car>(kit);
    gears.pointerSpeed = Ref<GameObject>(*cabin.speedNeedle);
    gears.pointerRPM = Ref<GameObject>(*cabin.revNeedle);
    gears.totalSteps.assign(std::begin(kKitGearBands), std::end(kKitGearBands));
    AddSounds(e, t, kit, gears, clips);
    AddCameraSlots(e, t, kit);

    auto& crash = root.AddComponent<game::collisionSound>();
    crash.masterMixer = art->mixer;
    crash.middleSound = clips.medium;
    crash.greatSound = clips.strong;
    return root;
  });
}

}  // namespace kb::content
