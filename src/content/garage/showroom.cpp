#include "content/garage/showroom.h"

#include <cmath>

#include "content/car/player_car.h"
#include "content/garage/garage_choices.h"
#include "content/world/mesh_builder.h"
#include "game/core/tags.h"
#include "game/garage/ApplyVehicleColor.h"
#include "game/garage/CameraRotate.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render.h"

namespace kb::content {

namespace {

constexpr float kHallRadius = 16, kHallHeight = 7, kTableRadius = 3.3f, kTableHeight = 0.14f;

std::shared_ptr<Material> Lit(const char* name, const Color& c, float gloss) {
  auto m = std::make_shared<Material>("Standard", name);
  m->setColor(c);
  if (gloss > 0) m->SetFloat("_Glossiness", gloss);
  return m;
}

std::shared_ptr<Material> Glow(const char* name, const Color& c) {
  auto m = std::make_shared<Material>("Unlit", name);
  m->setColor(c);
  return m;
}

GameObject& Piece(Engine& e, const char* name, Transform* parent, const MeshBuilder& mb,
                  std::vector<std::shared_ptr<Material>> materials) {
  GameObject& go = e.CreateObject(name, parent);
  go.AddComponent<MeshFilter>(mb.Build(name));
  go.AddComponent<MeshRenderer>().setSharedMaterials(std::move(materials));
  return go;
}

}  // namespace

void BuildShowroom(Engine& e) {
  if (Renderer* r = e.services().renderer) {
    Lighting& l = r->lighting();
    l.ambient = Color::rgb8(70, 76, 96);
    // The hall is far inside the fog's start (the sky of the driving scene sets all of
    // this again, but not whether there is fog, which stays as it was).
    l.fogStart = 200;
    l.fogEnd = 400;
    l.fogColor = Color::rgb8(10, 12, 22);
    l.sunDisc = false;
    l.skyZenith = Color::rgb8(10, 12, 22);
    l.skyHorizon = Color::rgb8(24, 28, 46);
    l.skyGround = Color::rgb8(10, 12, 18);
  }
  GameObject& hall = e.CreateObject("Showroom");
  Transform* h = &hall.transform();

  // Floor: a dark polished disc; the wall round it faces inwards.
  MeshBuilder floor;
  floor.Cylinder(0, Placement({0, -0.5f, 0}), kHallRadius + 1, 0.5f, 64, true);
  Piece(e, "Floor", h, floor, {Lit("ShowroomFloor", Color::rgb8(26, 28, 36), 0.85f)});

  MeshBuilder wall;
  wall.Cylinder(0, Placement({0, 0, 0}), kHallRadius, kHallHeight, 64, false);
  auto wallMat = Lit("ShowroomWall", Color::rgb8(34, 40, 62), 0.1f);
  wallMat->setCullMode(CullMode::Off);
  if (auto r = Piece(e, "Wall", h, wall, {wallMat}).Require<MeshRenderer>()) r->castShadows = false;

  // Light strips round the wall: a low warm band and tall cool panels.
  MeshBuilder band;
  band.Cylinder(0, Placement({0, 0.35f, 0}), kHallRadius - 0.05f, 0.08f, 64, false);
  band.Cylinder(0, Placement({0, kHallHeight - 0.9f, 0}), kHallRadius - 0.05f, 0.06f, 64, false);
  auto bandMat = Glow("ShowroomBand", Color::rgb8(255, 183, 3));
  bandMat->setCullMode(CullMode::Off);
  if (auto r = Piece(e, "Band", h, band, {bandMat}).Require<MeshRenderer>()) r->castShadows = false;

  MeshBuilder panels;
  const int kPanels = 14;
  for (int i = 0; i < kPanels; ++i) {
    const float yaw = 360.0f * i / kPanels;
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    panels.Box(0, Placement(q * Vector3{0, 3.2f, kHallRadius - 0.15f}, yaw), {0.35f, 4.2f, 0.1f});
  }
  if (auto r =
          Piece(e, "LightPanels", h, panels, {Glow("ShowroomPanel", Color::rgb8(150, 190, 255))})
              .Require<MeshRenderer>())
    r->castShadows = false;

  // The turntable: a low plinth with a lit edge.
  MeshBuilder table(2);
  table.Cylinder(0, Placement({0, 0, 0}), kTableRadius, kTableHeight, 72, true);
  table.Cylinder(1, Placement({0, 0.02f, 0}), kTableRadius + 0.06f, 0.05f, 72, false);
  GameObject& turntable = Piece(e, "Turntable", h, table,
                                {Lit("ShowroomTable", Color::rgb8(62, 66, 80), 0.6f),
                                 Glow("TurntableEdge", Color::rgb8(255, 200, 60))});
  // Its top for the car's wheels to stand on (a square inside the disc, under all four).
  auto& top = turntable.AddComponent<BoxCollider>();
  top.setSize({4.6f, kTableHeight, 4.6f});
  top.setCenter({0, kTableHeight * 0.5f, 0});

  // Key light from the front left, high enough for short shadows under the car.
  GameObject& sun = e.CreateObject("KeyLight", h);
  sun.transform().setRotation(Quaternion::Euler(55, 140, 0));
  Light& light = sun.AddComponent<Light>();
  light.color = Color::rgb8(255, 246, 232);
  light.intensity = 1.15f;
  if (Renderer* r = e.services().renderer) r->lighting().sun = Ref<Light>(light);
}

GameObject& BuildShowroomCamera(Engine& e) {
  GameObject& focus = e.CreateObject("ShowroomFocus");
  focus.transform().setPosition(kShowroomFocus);

  GameObject& go = e.CreateObject("Main Camera");
  go.setTag(game::tag::kMainCamera);
  Camera& cam = go.AddComponent<Camera>();
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = Color::rgb8(10, 12, 22);
  cam.fieldOfView = 45;
  cam.farClipPlane = 120;
  // A three-quarter front view from a little above.
  const Quaternion view = Quaternion::Euler(14, 144, 0);
  const float distance = 7.2f;
  go.transform().SetPositionAndRotation(kShowroomFocus - view * Vector3::forward() * distance,
                                        view);
  auto& orbit = go.AddComponent<game::CameraRotate>();
  orbit.targetObject = Ref<Transform>(focus.transform());
  orbit.averageDistance = distance;
  orbit.minDistance = 4.5f;
  orbit.maxDistance = 11;
  orbit.yMinLimit = 3;
  orbit.yMaxLimit = 55;
  orbit.xSpeed = 160;
  orbit.ySpeed = 90;
  return go;
}

Template ShowroomCarTemplate(Assets& assets) {
  std::shared_ptr<CarArt> art = assets.carArt();
  Template car = PlayerCarTemplate(art, Pose{{0, kTableHeight + car_parts::kRideHeight, 0}, 0});
  return Template("ShowroomCar", [car, art](Engine& e) -> GameObject& {
    GameObject& root = car.BuildRaw(e);
    if (auto* body = root.GetComponent<Rigidbody>()) body->setIsKinematic(true);
    // Only the car itself: no arrow over the roof, no roof light.
    root.transform().GetChild(car_parts::kArrow).gameObject().SetActive(false);
    root.transform().GetChild(car_parts::kBeacon).gameObject().SetActive(false);
    if (Transform* beam = root.transform().Find("Body/HeadlightBeam"))
      beam->gameObject().SetActive(false);
    SoftenRimGlow(*art->playerWheel);
    // On show with its lamps and dashboard off, whatever the time of day of the last drive
    // (the car's materials are shared with the driving scene's car).
    art->nightSwitch().Apply(false);
    root.AddComponent<game::ApplyVehicleColor>();
    return root;
  });
}

}  // namespace kb::content
