#include "content/kit/kit_car.h"

#include "content/car/car_body.h"
#include "content/car/car_meshes.h"
#include "game/vehicle/kit/car.h"
#include "game/vehicle/kit/collisionSound.h"
#include "game/vehicle/kit/help.h"
#include "game/vehicle/kit/skidMarks.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace kb::content {

using namespace detail;

namespace {

std::shared_ptr<Material> Plain(const char* shader, const char* name, Color c) {
  auto m = std::make_shared<Material>(shader, name);
  m->setColor(c);
  return m;
}

struct KitArt {
  std::shared_ptr<Mesh> shell = MakeCarShell();
  std::shared_ptr<Mesh> wheel = MakeWheelMesh();
  std::shared_ptr<Mesh> lens = MakeBeaconLensMesh();
  std::vector<std::shared_ptr<Material>> shellMats{
      Plain("Standard", "KitPaint", {0.1f, 0.35f, 0.8f}),
      Plain("Standard", "KitTrim", {0.08f, 0.08f, 0.08f}),
      Plain("Standard", "KitGlass", {0.2f, 0.25f, 0.3f, 0.6f}),
      Plain("Unlit", "KitHeadlight", {1, 1, 0.9f}),
      Plain("Unlit", "KitTaillight", {0.6f, 0.05f, 0.05f})};
  std::vector<std::shared_ptr<Material>> wheelMats{
      Plain("Standard", "KitTyre", {0.05f, 0.05f, 0.05f}),
      Plain("Standard", "KitRim", {0.7f, 0.7f, 0.72f})};
  std::shared_ptr<Material> backLight = [] {
    auto m = Plain("Unlit", "KitBackLight", {1, 1, 1});
    m->SetColor("_TintColor", {1, 0.05f, 0.05f, 0.5f});
    return m;
  }();
  std::shared_ptr<Material> skid = Plain("Unlit", "KitSkid", {0.05f, 0.05f, 0.05f, 0.7f});
  AudioMixerPtr mixer = AudioMixer::CreateDefault();
};

}  // namespace

Template KitCarTemplate(Assets& assets) {
  auto art = std::make_shared<KitArt>();
  SoundBank& sounds = assets.sounds();
  std::vector<AudioClipPtr> medium{sounds.Get("crash_medium"), sounds.Get("bump")};
  std::vector<AudioClipPtr> strong{sounds.Get("crash_strong")};
  return Template("KitCar", [art, medium, strong](Engine& e) -> GameObject& {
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
      marks.skidMaterial = art->skid;
      GameObject& model = e.CreateObject(std::string(wheels[k].name) + "Model", &t);
      model.transform().setLocalPosition({wheels[k].x, kWheelMountY - 0.1f, wheels[k].z});
      model.AddComponent<MeshFilter>(art->wheel);
      model.AddComponent<MeshRenderer>().setSharedMaterials(art->wheelMats);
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

    for (float x : {-0.6f, 0.6f}) {
      GameObject& light = e.CreateObject(x < 0 ? "BackLightL" : "BackLightR", &t);
      light.transform().setLocalPosition({x, 0.75f, -2.2f});
      light.transform().setLocalScale({0.5f, 0.3f, 0.3f});
      light.AddComponent<MeshFilter>(art->lens);
      light.AddComponent<MeshRenderer>(art->backLight);
      kit.backLights.push_back(Ref<GameObject>(light));
    }

    GameObject& chase = e.CreateObject("ChaseRig", &t);
    chase.transform().setLocalPosition({0, 2.2f, -6.5f});
    chase.transform().setLocalEulerAngles({12, 0, 0});
    GameObject& cabin = e.CreateObject("CabinRig", &t);
    cabin.transform().setLocalPosition({-0.35f, 1.15f, 0.1f});
    kit.cams = {Ref<GameObject>(chase), Ref<GameObject>(cabin)};

    auto& crash = root.AddComponent<game::collisionSound>();
    crash.masterMixer = art->mixer;
    crash.middleSound = medium;
    crash.greatSound = strong;
    root.AddComponent<game::help>();
    return root;
  });
}

}  // namespace kb::content
