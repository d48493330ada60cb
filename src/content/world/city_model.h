#pragma once
// The city turned into geometry, once: a mesh per street, junction, block and stretch of
// countryside, the triangles the car drives on and bumps against, and the boxes of the
// buildings and walls. Every copy of the environment template shares one model.

#include <memory>
#include <string>
#include <vector>

#include "content/world/city_art.h"
#include "content/world/city_plan.h"
#include "platform/physics/collision_mesh.h"
#include "platform/render/mesh.h"

namespace kb::content {

/// A solid box aligned with the world's axes (a building, a parked car, a wall).
struct SolidBox {
  Vector3 centre;
  Vector3 size;
};

struct CityPiece {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  /// One per sub-mesh.
  std::vector<CityMaterial> materials;
  bool castShadows = true;
  /// Solid boxes that belong with this piece.
  std::vector<SolidBox> solids;
};

struct CityModel {
  std::vector<CityPiece> pieces;
  /// The flat land under everything, at road level.
  std::shared_ptr<CollisionMesh> ground;
  /// Pavements, kerbs, raised blocks, posts and tree trunks.
  std::shared_ptr<CollisionMesh> solid;
  /// Where the car hits the surface it drives on, metres above zero: roads and land.
  static constexpr float kRoadSurface = 0.03f;
};

/// Builds the geometry of the plan.
std::shared_ptr<const CityModel> BuildCityModel(const CityPlan& plan);

}  // namespace kb::content
