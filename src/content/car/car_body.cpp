/*
 * Assembles a car's visible parts and colliders as scene objects under a given root. The meshes
 * are generated once in CarMeshes and passed by reference, so several cars can draw the same ones;
 * the materials come from the caller. The body, cabin and wheel functions don't depend on each
 * other's objects and can be called in any order.
 */
#include "content/car/car_body.h"

#include "content/car/car_meshes.h"
#include "content/car/wheel_model.h"
#include "game/vehicle/CameraViews.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kb::content::detail {

// Runs the body generator twice, for the shell and for the mirrors, since each run skips parts
// that have no target mesh.
CarMeshes::CarMeshes()
    : shell(MakeCarShell()),
      interior(MakeCarInterior()),
      wheel(MakeWheelMesh()),
      steeringWheel(MakeSteeringWheelMesh()),
      arrow(MakeArrowMesh()),
      beaconBase(MakeBeaconBaseMesh()),
      beaconLens(MakeBeaconLensMesh()),
      beam(MakeBeamMesh()),
      mirrors(MakeCarMirrors()) {}

namespace {

MeshRenderer& Draw(GameObject& go, std::shared_ptr<Mesh> mesh,
                   std::vector<std::shared_ptr<Material>> materials) {
  go.AddComponent<MeshFilter>(std::move(mesh));
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.setSharedMaterials(std::move(materials));
  return r;
}

}  // namespace

GameObject& AddBody(Engine& e, Transform& root, const CarMeshes& m, const CarArt& art,
                    std::shared_ptr<Material> paint) {
  GameObject& body = e.CreateObject("Body", &root);
  // The order must follow CarShellSlot, as each material is matched to a sub-mesh by index.
  Draw(body, m.shell, {std::move(paint), art.trim, art.glass, art.headlight, art.taillight});
  // The door mirrors, seen only from outside the car.
  GameObject& mirrors = e.CreateObject("Mirrors", &body.transform());
  // A separate object, because the layer is set per object and the shell must stay visible from
  // inside.
  mirrors.setLayer(game::CameraViews::kOutsideOnlyLayer);
  Draw(mirrors, m.mirrors, {art.chrome});
  BoxCollider& box = body.AddComponent<BoxCollider>();
  // Spans y 0.26 to 0.98, overlapping the cabin's box, which starts at 0.93, so no gap is left
  // between them.
  box.setCenter({0, 0.62f, 0});
  box.setSize({1.8f, 0.72f, 4.3f});
  GameObject& beam = e.CreateObject("HeadlightBeam", &body.transform());
  MeshRenderer& light = Draw(beam, m.beam, {art.headlightBeam});
  light.castShadows = false;
  light.receiveShadows = false;
  return body;
}

GameObject& AddCabin(Engine& e, Transform& root, const CarMeshes& m, const CarArt& art) {
  GameObject& cabin = e.CreateObject("Cabin", &root);
  Draw(cabin, m.interior, {art.interior});
  BoxCollider& box = cabin.AddComponent<BoxCollider>();
  box.setCenter({0, 1.17f, -0.2f});
  box.setSize({1.55f, 0.48f, 2.4f});
  // The driver sits on the left; the column leans back towards the driver's chest.
  GameObject& wheel = e.CreateObject("SteeringWheel", &cabin.transform());
  wheel.transform().setLocalPosition({-0.38f, 1.12f, 0.6f});
  // The mesh lies flat about its local Y axis; this tips that axis towards the rear.
  wheel.transform().setLocalRotation(Quaternion::Euler(-62, 0, 0));
  Draw(wheel, m.steeringWheel, {art.cabinWheel}).castShadows = false;
  return cabin;
}

GameObject& AddWheelModel(Engine& e, Transform& parent, const Vector3& local, const CarMeshes& m,
                          const CarArt& art, std::shared_ptr<Material> rim) {
  GameObject& model = e.CreateObject("Model", &parent);
  model.transform().setLocalPosition(local);
  Draw(model, m.wheel, {art.tyre, std::move(rim)});
  // Must match the radius written as a literal in MakeWheelMesh.
  model.AddComponent<WheelModel>().radius = kWheelRadius;
  return model;
}

}  // namespace kb::content::detail
