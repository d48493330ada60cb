/*
 * Builds the city's game objects from one shared model and wraps the build in a template.
 * CityGeometry supplies the meshes and collider shapes, the CityArt supplies the materials, and
 * BuildEnvironment joins them under one root each time the template is copied. Copies share
 * geometry and materials but own their objects and colliders.
 */
#include "content/world/environment.h"

#include <mutex>

#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"

namespace kb::content {

const std::shared_ptr<const CityModel>& CityGeometry() {
  static const std::shared_ptr<const CityModel> model = BuildCityModel(City());
  return model;
}

namespace {

GameObject& BuildEnvironment(Engine& e, const CityArt& art) {
  const CityModel& model = *CityGeometry();
  GameObject& root = e.CreateObject("Environment");
  Transform& geometry = e.CreateObject("Geometry", &root.transform()).transform();
  for (const CityPiece& piece : model.pieces) {
    GameObject& go = e.CreateObject(piece.name, &geometry);
    // A piece without a mesh still gets its colliders below, so it can block the car unseen.
    if (piece.mesh) {
      go.AddComponent<MeshFilter>(piece.mesh);
      std::vector<std::shared_ptr<Material>> mats;
      mats.reserve(piece.materials.size());
      for (CityMaterial m : piece.materials) mats.push_back(art[m]);
      MeshRenderer& r = go.AddComponent<MeshRenderer>();
      r.setSharedMaterials(std::move(mats));
      r.castShadows = piece.castShadows;
    }
    for (const SolidBox& s : piece.solids) {
      BoxCollider& box = go.AddComponent<BoxCollider>();
      box.setCenter(s.centre);
      box.setSize(s.size);
    }
  }
  GameObject& ground = e.CreateObject("Ground Collision", &root.transform());
  ground.AddComponent<MeshCollider>().setMesh(model.ground);
  GameObject& solid = e.CreateObject("Kerbs And Posts", &root.transform());
  solid.AddComponent<MeshCollider>().setMesh(model.solid);
  // Merging comes last, once every piece hangs under the root. A run without a renderer skips it
  // and keeps the colliders.
  if (Renderer* r = e.services().renderer) r->MergeStatic(root);
  return root;
}

}  // namespace

Template EnvironmentTemplate(std::shared_ptr<CityArt> art) {
  // The materials are made on the first copy, not when the template is.
  struct Holder {
    // A once_flag cannot be copied, so it lives behind a shared pointer that all copies of the
    // lambda share.
    std::once_flag once;
    std::shared_ptr<CityArt> art;
  };
  auto holder = std::make_shared<Holder>();
  holder->art = std::move(art);
  return Template("Environment", [holder](Engine& e) -> GameObject& {
    std::call_once(holder->once, [&] {
      if (!holder->art) holder->art = std::make_shared<CityArt>();
    });
    return BuildEnvironment(e, *holder->art);
  });
}

}  // namespace kb::content
