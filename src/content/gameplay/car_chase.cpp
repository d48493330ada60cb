#include "content/gameplay/car_chase.h"

#include <string>

#include "content/assets.h"
#include "content/car/chase_car.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/starter_marker.h"
#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"
#include "content/world/level_table.h"
#include "game/gameplay/Timer.h"
#include "game/missions/CarChaseAnimCamera.h"
#include "game/missions/CollisionScript.h"
#include "game/missions/StartCarChaseLevel.h"
#include "platform/audio/audio.h"
#include "platform/packages/waypoints/waypoints.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"
#include "platform/ui/driving_controls.h"

namespace kb::content {

namespace {

using namespace kb::game;

/// The message shown for two seconds after the catch.
GameObject& Caught(Engine& e, Transform& canvas) {
  auto& shade = MakePanel(e, "ChaseReward", canvas, Color::rgb8(0, 0, 0, 150));
  auto& card = MakeAnchored(e, "Card", shade.transform(), {0.5f, 0.5f}, {0, 0}, {820, 420});
  card.AddComponent<Image>().color = palette::kPanel;
  MakeText(e, "Title", card.transform(), "Car caught!", 60, {0.5f, 1}, {0, -90}, {760, 100},
           palette::kAccent)
      .bold = true;
  MakeText(e, "Text", card.transform(), "Well driven!", 48, {0.5f, 0.5f}, {0, -40}, {760, 120},
           palette::kText);
  shade.SetActive(false);
  return shade;
}

/// On each collider of the fleeing car's parts: hands their hits to the car's catch. The
/// parts' colliders move with no body until the catch, so their hits reach only their own
/// object; once the car has its body, the engine hands them to the car itself.
class ChaseCarHitRelay : public Behaviour {
  KB_BEHAVIOUR(ChaseCarHitRelay)

 public:
  Ref<CollisionScript> car;
  void OnCollisionEnter(const Collision& collision) override {
    if (car && !car->gameObject().GetComponent<Rigidbody>()) car->OnCollisionEnter(collision);
  }
};

}  // namespace

void BuildCarChase(Engine& e, Assets& assets, const LevelTable& table, GameplayHud& hud,
                   Transform& freeRoot, game::Timer& sceneTimer, GameObject& drivingCamera) {
  BuildChase(e, assets, table.free.chase, hud, freeRoot, sceneTimer, drivingCamera, true,
             "CarChaseStarter");
}

ChaseSet BuildChase(Engine& e, Assets& assets, const ChaseJob& job, GameplayHud& hud,
                    Transform& parent, game::Timer& sceneTimer, GameObject& drivingCamera,
                    bool offered, const std::string& name) {
  // The scene's own timer and camera: while a scene is being built the singletons and the
  // tagged camera still belong to the scene it replaces.
  Timer* timer = &sceneTimer;
  GameObject* mainCamera = &drivingCamera;
  auto& set = e.CreateObject(name, &parent);
  auto& zone = e.CreateObject("Starter", &set.transform());
  const Pose& at = offered ? job.starter : job.playerPosition;
  zone.transform().SetPositionAndRotation(at.position, at.rotation());
  if (offered) {
    auto& box = zone.AddComponent<BoxCollider>();
    box.setIsTrigger(true);
    box.setSize(placement::kStarterSize);
    box.setCenter({0, placement::kStarterSize.y / 2, 0});
    AddStarterMarker(e, zone, JobKind::Chase, placement::kStarterSize.x / 2);
  }
  auto& place = e.CreateObject("PlayerPosition", &zone.transform());
  place.transform().SetPositionAndRotation(job.playerPosition.position,
                                           job.playerPosition.rotation());

  // The fleeing car, released when the intro ends.
  GameObject& car = e.Instantiate(ChaseCarTemplate(assets.carArt()), job.carStart.position,
                                  job.carStart.rotation());
  car.transform().SetParent(&set.transform());
  auto& mover = car.AddComponent<WaypointMover>();
  mover.points = job.route;
  mover.loop = job.loop;
  mover.speed = job.speed;
  mover.turnRadius = job.turnRadius;
  auto& hit = car.AddComponent<CollisionScript>();
  GameObject& reward = Caught(e, hud.canvas->transform());
  hit.rewardUI = Ref<GameObject>(reward);
  hit.time = Ref<GameObject>(*hud.timeSlot);
  hit.timer = Ref<Timer>(*timer);
  for (Collider* c : car.GetComponentsInChildren<Collider>(true))
    if (&c->gameObject() != &car)
      c->gameObject().AddComponent<ChaseCarHitRelay>().car = Ref<CollisionScript>(hit);
  car.SetActive(false);

  // The intro: a camera behind and above the car's start, turned on it every frame. The
  // fleeing car itself stays hidden until the chase begins; meanwhile a look-alike without
  // colliders stands where it will set off, for the camera to watch.
  auto& anim = e.CreateObject("ChaseAnim", &set.transform());
  auto& eye = e.CreateObject("Camera", &anim.transform());
  const Vector3 back = job.carStart.rotation() * Vector3{6, 5, -14};
  eye.transform().setPosition(job.carStart.position + back);
  eye.AddComponent<Camera>().farClipPlane = 900;
  eye.AddComponent<AudioListener>();  // the driving camera's listener is off meanwhile
  eye.AddComponent<CarChaseAnimCamera>().car = Ref<Transform>(car.transform());
  GameObject& standIn = e.Instantiate(ChaseCarTemplate(assets.carArt()), job.carStart.position,
                                      job.carStart.rotation());
  standIn.setName("CarStandIn");
  standIn.transform().SetParent(&anim.transform());
  for (Collider* c : standIn.GetComponentsInChildren<Collider>(true)) c->setEnabled(false);
  anim.SetActive(false);

  auto& st = zone.AddComponent<StartCarChaseLevel>();
  st.startByItself = !offered;
  st.UI = Ref<GameObject>(*hud.jobOffer);
  st.title = Ref<Text>(*hud.jobTitle);
  st.description = Ref<Text>(*hud.jobDescription);
  st.playerPosition = Ref<Transform>(place.transform());
  st.ChaseAnim = Ref<GameObject>(anim);
  st.intelligentCar = Ref<GameObject>(car);
  st.blackout = Ref<GameObject>(*hud.blackout);
  st.acceptButton = Ref<Button>(*hud.jobAccept);
  st.timer = Ref<Timer>(*timer);
  st.time = Ref<GameObject>(*hud.timeSlot);
  st.mobileControls = Ref<GameObject>(hud.controls->gameObject());
  st.MainCamera = Ref<GameObject>(*mainCamera);
  return {&set, &zone, &reward};
}

}  // namespace kb::content
