/*
 * Assembles the drivable car as one object tree: a root with the Rigidbody and CarController, and
 * children for the shell, cabin, beacon, probe collider, arrow, camera points and wheels. The
 * template keeps the meshes, materials and start pose, and runs the whole build each time it makes
 * a car. The wheels come last, since the controller needs their colliders.
 */
#include "content/car/player_car.h"

#include "content/car/beacon_flash.h"
#include "content/car/car_body.h"
#include "content/car/wheel_model.h"
#include "game/core/tags.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content {

using namespace detail;

namespace {

MeshRenderer& Draw(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  go.AddComponent<MeshFilter>(std::move(mesh));
  MeshRenderer& r = go.AddComponent<MeshRenderer>(std::move(material));
  return r;
}

// Builds the light bar with its lenses 0.27 m either side of the middle. Lens positions are
// relative to the beacon, so they sit at 1.46 + 0.06 = 1.52 m above the car's root. The flash is
// given both lens renderers.
GameObject& AddBeacon(Engine& e, Transform& root, const CarMeshes& m, const CarArt& art) {
  GameObject& beacon = e.CreateObject("Beacon", &root);
  beacon.transform().setLocalPosition({0, 1.46f, -0.35f});
  Draw(beacon, m.beaconBase, art.trim);
  GameObject& red = e.CreateObject("LensRed", &beacon.transform());
  red.transform().setLocalPosition({-0.27f, 0.06f, 0});
  GameObject& blue = e.CreateObject("LensBlue", &beacon.transform());
  blue.transform().setLocalPosition({0.27f, 0.06f, 0});
  BeaconFlash& flash = beacon.AddComponent<BeaconFlash>();
  flash.first = &Draw(red, m.beaconLens, art.beaconRed);
  flash.second = &Draw(blue, m.beaconLens, art.beaconBlue);
  return beacon;
}

GameObject& BuildPlayerCar(Engine& e, const CarMeshes& m, const CarArt& art, const Pose& start) {
  GameObject& car = e.CreateObject("PlayerCar");
  car.setTag(game::tag::kPlayer);
  car.transform().SetPositionAndRotation(start.position, start.rotation());
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.setMass(car_parts::kMass);
  // A low centre of mass, 0.3 m above the root, makes the car harder to tip over in bends.
  body.setCenterOfMass({0, 0.3f, 0});
  Transform& root = car.transform();

  // The order of creation from here on matters: car_parts finds the root's children by index, so a
  // new child added before the wheels would shift kFirstWheel and whatever follows it.
  AddBody(e, root, m, art, art.playerBody).setTag(game::tag::kVehicleBody);
  AddCabin(e, root, m, art);
  GameObject& beacon = AddBeacon(e, root, m, art);

  GameObject& starterProbe = e.CreateObject("PlayerCollider", &root);
  starterProbe.setTag(game::tag::kPlayerCollider);
  BoxCollider& probe = starterProbe.AddComponent<BoxCollider>();
  // With a height of 0.6 m round this centre, the box spans 0.32 m to 0.92 m above the root.
  probe.setCenter({0, 0.62f, 0});
  probe.setSize({1.7f, 0.6f, 4.1f});

  GameObject& arrow = e.CreateObject("CarArrow", &root);
  // Over the bonnet, ahead of the roof.
  arrow.transform().setLocalPosition({0, 1.95f, 1.5f});
  Draw(arrow, m.arrow, art.arrow).castShadows = false;

  GameObject& rig = e.CreateObject("CameraRig", &root);
  GameObject& chase = e.CreateObject("ChaseView", &rig.transform());
  // The view aims at a point 1.2 m up and 1.5 m ahead of the root. From here that is the direction
  // (0, -1.3, 7.7), about 10 degrees downwards.
  chase.transform().setLocalPosition({0, 2.5f, -6.2f});
  chase.transform().setLocalRotation(
      Quaternion::LookRotation(Vector3(0, 1.2f, 1.5f) - Vector3(0, 2.5f, -6.2f)));
  GameObject& cabinView = e.CreateObject("CabinView", &rig.transform());
  cabinView.transform().setLocalPosition({-0.38f, 1.37f, 0.1f});

  const struct {
    const char* name;
    float x, z;
  } wheels[] = {{"WheelFL", -kWheelX, kWheelZ},
                {"WheelFR", kWheelX, kWheelZ},
                {"WheelRL", -kWheelX, -kWheelZ},
                {"WheelRR", kWheelX, -kWheelZ}};
  Ref<WheelCollider> colliders[4];
  // Fills colliders in the table's order, front left, front right, rear left, rear right. The
  // controller's links below pick them by index, so the two must stay in step.
  for (int i = 0; i < 4; ++i) {
    GameObject& w = e.CreateObject(wheels[i].name, &root);
    w.transform().setLocalPosition({wheels[i].x, kWheelMountY, wheels[i].z});
    WheelCollider& wc = w.AddComponent<WheelCollider>();
    wc.radius = kWheelRadius;
    colliders[i] = wc;
    GameObject& model = AddWheelModel(e, w.transform(), {}, m, art, art.playerWheel);
    // With its collider linked, the model copies that wheel's pose instead of spinning by
    // distance.
    if (Ref<WheelModel> wm = model.Require<WheelModel>()) wm->wheel = wc;
  }
  CarController& controller = car.AddComponent<CarController>();
  controller.frontLeft = colliders[0];
  controller.frontRight = colliders[1];
  controller.rearLeft = colliders[2];
  controller.rearRight = colliders[3];

  beacon.SetActive(false);
  return car;
}

}  // namespace

Template PlayerCarTemplate(std::shared_ptr<CarArt> art, const Pose& start) {
  // Captured by shared pointer, so cars made from this template share one set of meshes and
  // materials.
  auto meshes = std::make_shared<CarMeshes>();
  if (!art) art = std::make_shared<CarArt>();
  return Template("PlayerCar", [meshes, art, start](Engine& e) -> GameObject& {
    return BuildPlayerCar(e, *meshes, *art, start);
  });
}

}  // namespace kb::content
