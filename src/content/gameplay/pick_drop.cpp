#include "content/gameplay/pick_drop.h"

#include <memory>
#include <string>

#include "content/assets.h"
#include "content/gameplay/hud.h"
#include "content/gameplay/hud_feedback.h"
#include "content/gameplay/pick_drop_reset.h"
#include "content/gameplay/starter_marker.h"
#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"
#include "content/world/level_table.h"
#include "content/world/mesh_builder.h"
#include "game/core/tags.h"
#include "game/missions/FinalParkingController.h"
#include "game/missions/ParkingController.h"
#include "game/missions/StartPickDropLevel.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content {

namespace {

using namespace kb::game;

/// Meshes and materials of the bays, markers and passenger.
/// The cutscene camera's height above the road at the start and the end, and the height of
/// the point by the car's door it looks at, metres.
constexpr float kCutsceneCameraStart = 2.6f, kCutsceneCameraEnd = 2.2f, kCutsceneLookHeight = 0.9f;

struct JobArt {
  std::shared_ptr<Mesh> bay, marker, figure;
  std::shared_ptr<Material> paint, glow, coat, skin;
  JobArt() {
    paint = std::make_shared<Material>("Unlit", "BayPaint");
    paint->setColor(Color::rgb8(250, 210, 40));
    glow = std::make_shared<Material>("Unlit", "MarkerGlow");
    glow->setColor(Color::black());
    glow->setRenderMode(RenderMode::Additive);
    glow->setCullMode(CullMode::Off);
    glow->SetColor("_EmissionColor", {1.0f, 0.75f, 0.1f, 1});
    coat = std::make_shared<Material>("Standard", "PassengerCoat");
    coat->setColor(Color::rgb8(60, 90, 170));
    skin = std::make_shared<Material>("Standard", "PassengerSkin");
    skin->setColor(Color::rgb8(225, 180, 140));

    // The bay's outline painted on the road, a little inside the trigger.
    const Vector3 s = placement::kParkingStopSize;
    const float w = 0.15f, h = 0.02f, hx = s.x * 0.5f, hz = s.z * 0.5f;
    MeshBuilder b(1);
    for (int side = -1; side <= 1; side += 2) {
      b.Box(0, Placement({side * hx, h * 0.5f, 0}), {w, h, s.z});
      b.Box(0, Placement({0, h * 0.5f, side * hz}), {s.x, h, w});
    }
    bay = b.Build("ParkingBay");
    // A tall column of light over the bay, seen from blocks away.
    MeshBuilder m(1);
    m.Cylinder(0, Placement({0, 0, 0}), 0.9f, 40, 12, false);
    marker = m.Build("MapPointColumn");
    // The passenger: legs and body in one, a head on top; 1.75 m tall.
    MeshBuilder f(2);
    f.Box(0, Placement({0, 0.7f, 0}), {0.45f, 1.4f, 0.28f});
    f.Box(1, Placement({0, 1.58f, 0}), {0.24f, 0.3f, 0.26f});
    figure = f.Build("Passenger");
  }
};

void Draw(GameObject& g, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats) {
  g.AddComponent<MeshFilter>(std::move(mesh));
  auto& r = g.AddComponent<MeshRenderer>();
  r.setSharedMaterials(std::move(mats));
  r.castShadows = false;
}

/// A bay's map marker: a column of light over it, tagged "MapPoint".
void Marker(Engine& e, const JobArt& art, GameObject& bay) {
  auto& marker = e.CreateObject("MapPoint", &bay.transform());
  marker.setTag(game::tag::kMapPoint);
  Draw(marker, art.marker, {art.glow});
}

/// A parking bay at `pose`: the trigger, the painted outline and its map marker.
GameObject& Bay(Engine& e, const JobArt& art, const std::string& name, Transform& parent,
                const Pose& pose) {
  auto& bay = e.CreateObject(name, &parent);
  bay.transform().SetPositionAndRotation(pose.position, pose.rotation());
  auto& box = bay.AddComponent<BoxCollider>();
  box.setIsTrigger(true);
  box.setSize(placement::kParkingStopSize);
  box.setCenter({0, placement::kParkingStopSize.y / 2, 0});
  Draw(e.CreateObject("Outline", &bay.transform()), art.bay, {art.paint});
  Marker(e, art, bay);
  return bay;
}

/// A point beside `car`, in the car's frame (x right, z forward), `local.y` metres above
/// the road.
Vector3 Beside(const Pose& car, Vector3 local) {
  Vector3 p = car.position + car.rotation() * Vector3{local.x, 0, local.z};
  p.y = placement::kGroundHeight + local.y;
  return p;
}

/// A cutscene at the car's pose: a camera over the kerb and the passenger walking between
/// the kerb and the car's right-hand door. `boarding` walks to the car and vanishes into
/// it; otherwise the passenger steps out and walks off.
GameObject& Cutscene(Engine& e, const JobArt& art, const std::string& name, Transform& parent,
                     const Pose& car, bool boarding, float seconds) {
  auto& scene = e.CreateObject(name, &parent);
  scene.SetActive(false);
  // The camera stands over the kerb at head height and looks at the car's door.
  const Vector3 lookAt = Beside(car, {1.0f, kCutsceneLookHeight, 0.0f});
  auto& cam = e.CreateObject("CutsceneCamera", &scene.transform());
  cam.transform().setPosition(Beside(car, {7.5f, kCutsceneCameraStart, 7.0f}));
  cam.transform().LookAt(lookAt);
  auto& camera = cam.AddComponent<Camera>();
  camera.farClipPlane = 900;
  camera.fieldOfView = 50;
  cam.AddComponent<AudioListener>();  // the driving camera's listener is off meanwhile

  auto& who = e.CreateObject("Passenger", &scene.transform());
  Draw(who, art.figure, {art.coat, art.skin});
  const Quaternion inv = scene.transform().rotation().inverse();
  auto local = [&](Vector3 world) { return inv * (world - scene.transform().position()); };
  const Vector3 kerb = local(Beside(car, {5.5f, 0, 2.5f})),
                door = local(Beside(car, {1.4f, 0, 0.2f}));
  const Quaternion toCar = Quaternion::Euler(0, car.heading - 90, 0),
                   away = Quaternion::Euler(0, car.heading + 90, 0);

  auto clip = std::make_shared<AnimationClip>(name);
  const float walk = seconds * 0.6f;
  if (boarding) {
    clip->AddPositionKey("Passenger", 0.4f, kerb);
    clip->AddPositionKey("Passenger", 0.4f + walk, door);
    clip->AddRotationKey("Passenger", 0, toCar);
    clip->AddActiveKey("Passenger", 0, true);
    clip->AddActiveKey("Passenger", 0.6f + walk, false);
  } else {
    clip->AddPositionKey("Passenger", 0.8f, door);
    clip->AddPositionKey("Passenger", 0.8f + walk, kerb);
    clip->AddRotationKey("Passenger", 0, away);
    clip->AddActiveKey("Passenger", 0, false);
    clip->AddActiveKey("Passenger", 0.6f, true);
  }
  // The camera eases in a little towards the door and down, still looking at it.
  const Vector3 end = Beside(car, {6.0f, kCutsceneCameraEnd, 5.5f});
  clip->AddPositionKey("CutsceneCamera", 0, local(cam.transform().position()));
  clip->AddPositionKey("CutsceneCamera", seconds, local(end));
  clip->AddRotationKey("CutsceneCamera", 0, inv * cam.transform().rotation());
  clip->AddRotationKey("CutsceneCamera", seconds,
                       inv * Quaternion::LookRotation(lookAt - end, Vector3::up()));
  clip->setLength(seconds);
  auto& player = scene.AddComponent<ClipPlayer>();
  player.clip = clip;
  player.playOnEnable = true;
  return scene;
}

/// A hidden message panel centred near the top of the screen.
Text& Hint(Engine& e, Transform& canvas) {
  // Under the top row of the driving screen, clear of the advert band.
  auto& panel = MakeAnchored(e, "PickDropHint", canvas, {0.5f, 1}, {0, -400}, {900, 80});
  auto& back = panel.AddComponent<Image>();
  back.color = Color::rgb8(20, 24, 36, 200);
  back.raycastTarget = false;
  Text& t = MakeText(e, "HintText", panel.transform(), "", 34, {0.5f, 0.5f}, {0, 0}, {880, 76},
                     palette::kText);
  t.wrap = true;
  panel.SetActive(false);
  return t;
}

GameObject& Ring(Engine& e, Assets& assets, Transform& canvas) {
  auto& ring = MakeAnchored(e, "ParkingRing", canvas, {0.5f, 0.5f}, {0, -60}, {170, 170});
  auto& img = ring.AddComponent<Image>();
  img.sprite = assets.sprites().Get(SpriteBank::kRing);
  img.type = Image::Type::Filled;
  img.fillMethod = Image::FillMethod::Radial360;
  img.fillOrigin = Image::RadialTop;
  img.color = Color::rgb8(80, 220, 120);
  img.raycastTarget = false;
  img.setFillAmount(0);
  MakeText(e, "Label", ring.transform(), "PARK", 32, {0.5f, 0.5f}, {0, 0}, {150, 50},
           palette::kText)
      .raycastTarget = false;
  ring.SetActive(false);
  return ring;
}

GameObject& Reward(Engine& e, Transform& canvas) {
  auto& shade = MakePanel(e, "PickDropReward", canvas, Color::rgb8(0, 0, 0, 150));
  auto& card = MakeAnchored(e, "Card", shade.transform(), {0.5f, 0.5f}, {0, 0}, {820, 420});
  card.AddComponent<Image>().color = palette::kPanel;
  MakeText(e, "Title", card.transform(), "Passenger delivered!", 60, {0.5f, 1}, {0, -90},
           {760, 100}, palette::kAccent)
      .bold = true;
  MakeText(e, "Text", card.transform(), "+30,000 coins", 48, {0.5f, 0.5f}, {0, -40}, {760, 120},
           palette::kText);
  shade.SetActive(false);
  return shade;
}

}  // namespace

void BuildPickDropJob(Engine& e, Assets& assets, const LevelTable& table, GameplayHud& hud,
                      Transform& freeRoot, GameObject& mainCamera) {
  const PickDropJob& job = table.free.pickDrop;
  const JobArt art;
  Transform& canvas = hud.canvas->transform();
  Text& hint = Hint(e, canvas);
  GameObject& ring = Ring(e, assets, canvas);
  if (hud.feedback) hud.feedback->parkingRing = Ref<GameObject>(ring);
  GameObject& reward = Reward(e, canvas);
  // The blackout stays the last child so that it covers the new panels too.
  hud.blackout->transform().SetSiblingIndex(canvas.childCount() - 1);

  // The job's content, hidden until the job is accepted.
  auto& level = e.CreateObject("PickDropJob", &freeRoot);
  level.SetActive(false);
  GameObject& pickup = Bay(e, art, "PickupStop", level.transform(), job.pickup);
  auto& pickCar = e.CreateObject("PickupCarPos", &level.transform());
  pickCar.transform().SetPositionAndRotation(job.pickupCar.position, job.pickupCar.rotation());
  GameObject& boarding =
      Cutscene(e, art, "PickupCutscene", level.transform(), job.pickupCar, true, 6.0f);
  auto& dest = e.CreateObject("Destination", &level.transform());
  dest.SetActive(false);
  GameObject& dropoff = Bay(e, art, "DropoffStop", dest.transform(), job.dropoff);
  auto& dropCar = e.CreateObject("DropoffCarPos", &dest.transform());
  dropCar.transform().SetPositionAndRotation(job.dropoffCar.position, job.dropoffCar.rotation());
  GameObject& alighting =
      Cutscene(e, art, "DropoffCutscene", dest.transform(), job.dropoffCar, false, 7.0f);

  // Accepted again after it ended, the job starts from its first bay.
  auto& reset = level.AddComponent<PickDropReset>();
  reset.pickupStop = Ref<GameObject>(pickup);
  reset.destination = Ref<GameObject>(dest);
  reset.dropoffStop = Ref<GameObject>(dropoff);
  auto sharedArt = std::make_shared<JobArt>(art);
  reset.remakeMarker = [&e, sharedArt](GameObject& bay) { Marker(e, *sharedArt, bay); };

  auto& pick = pickup.AddComponent<ParkingController>();
  pick.Parking = Ref<GameObject>(ring);
  pick.blackout = Ref<GameObject>(*hud.blackout);
  pick.destPoint = Ref<GameObject>(dest);
  pick.helpText = Ref<Text>(hint);
  pick.gameplayUI = Ref<GameObject>(*hud.canvas);
  pick.AnimationObject = Ref<GameObject>(boarding);
  pick.playerPickPos = Ref<Transform>(pickCar.transform());
  pick.MainCamera = Ref<GameObject>(mainCamera);
  pick.parkingObject = Ref<GameObject>(pickup);

  auto& drop = dropoff.AddComponent<FinalParkingController>();
  drop.Parking = Ref<GameObject>(ring);
  drop.blackout = Ref<GameObject>(*hud.blackout);
  drop.coinsRewardUI = Ref<GameObject>(reward);
  drop.gameplayUI = Ref<GameObject>(*hud.canvas);
  drop.AnimationObject = Ref<GameObject>(alighting);
  drop.playerDropPos = Ref<Transform>(dropCar.transform());
  drop.helpText = Ref<Text>(hint);
  drop.MainCamera = Ref<GameObject>(mainCamera);

  // The starter (LinkJobStarters links it with the other starters).
  auto& zone = e.CreateObject("PickDropStarter", &freeRoot);
  zone.transform().SetPositionAndRotation(job.starter.position, job.starter.rotation());
  auto& box = zone.AddComponent<BoxCollider>();
  box.setIsTrigger(true);
  box.setSize(placement::kStarterSize);
  box.setCenter({0, placement::kStarterSize.y / 2, 0});
  AddStarterMarker(e, zone, JobKind::PickDrop, placement::kStarterSize.x / 2);
  auto& st = zone.AddComponent<StartPickDropLevel>();
  st.pickDropUI = Ref<GameObject>(*hud.jobOffer);
  st.title = Ref<Text>(*hud.jobTitle);
  st.description = Ref<Text>(*hud.jobDescription);
  st.levelObject = Ref<GameObject>(level);
  st.blackout = Ref<GameObject>(*hud.blackout);
  st.acceptButton = Ref<Button>(*hud.jobAccept);
  st.helpText = Ref<Text>(hint);
}

}  // namespace kb::content
