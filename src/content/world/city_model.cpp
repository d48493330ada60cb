/*
 * Turns the city plan into drawable pieces and collision meshes. BuildCityModel runs the steps one
 * after another, and they share one model and one mesh of solid triangles. Geometry is gathered in
 * builders that have a numbered slot for each material, and a finished piece lists just the slots
 * that were filled. Lamp light is gathered apart from the rest and becomes pieces at the end.
 */
#include "content/world/city_model.h"

#include <cmath>

#include "content/world/city_model_parts.h"
#include "content/world/props.h"

namespace kb::content {

namespace detail {

// Rounds down, not towards zero, so the squares on either side of an axis stay apart: with 100 m
// sides, x = -30 falls in square -1 and x = 30 in square 0. The returned reference stays good
// while more squares are added, because a std::map doesn't move its elements.
MeshBuilder& Tiles::At(const Vector3& p) {
  std::pair<int, int> key{static_cast<int>(std::floor(p.x / side_)),
                          static_cast<int>(std::floor(p.z / side_))};
  auto it = tiles_.find(key);
  if (it == tiles_.end()) it = tiles_.emplace(key, MeshBuilder(slots_)).first;
  return it->second;
}

// With no `slotMaterials` a slot number is itself a CityMaterial. Otherwise it is an index into
// that list, which must then reach every slot in use.
void Tiles::Emit(CityModel& model, const std::string& prefix, bool castShadows,
                 const std::vector<CityMaterial>& slotMaterials) {
  for (auto& [key, b] : tiles_) {
    if (b.empty()) continue;
    std::string name = prefix + " " + std::to_string(key.first) + "," + std::to_string(key.second);
    if (slotMaterials.empty()) {
      EmitPiece(model, name, b, castShadows);
      continue;
    }
    CityPiece piece;
    piece.name = name;
    std::vector<int> used;
    piece.mesh = b.BuildUsed(name, used);
    for (int s : used) piece.materials.push_back(slotMaterials[s]);
    piece.castShadows = castShadows;
    model.pieces.push_back(std::move(piece));
  }
}

// A piece with solids but no triangles is still added, with a null mesh and no materials. Nothing
// is added when both are empty.
void EmitPiece(CityModel& model, const std::string& name, const MeshBuilder& b, bool castShadows,
               std::vector<SolidBox> solids) {
  if (b.empty() && solids.empty()) return;
  CityPiece piece;
  piece.name = name;
  if (!b.empty()) {
    std::vector<int> used;
    piece.mesh = b.BuildUsed(name, used);
    for (int s : used) piece.materials.push_back(static_cast<CityMaterial>(s));
  }
  piece.castShadows = castShadows;
  piece.solids = std::move(solids);
  model.pieces.push_back(std::move(piece));
}

void RaisedRect(MeshBuilder& b, CollisionMesh* solid, float x0, float z0, float x1, float z1,
                float y, CityMaterial top, CityMaterial wall, float tile) {
  // Built in a builder of its own, so that the collision mesh receives this rectangle's triangles
  // and not everything already in `b`.
  MeshBuilder r(kSlots);
  r.Band(Slot(top), {{x0, 0, z0}, {x0, 0, z1}}, {{x1, 0, z0}, {x1, 0, z1}}, y, tile, y, Slot(wall));
  if (solid) r.AppendCollision(*solid);
  b.Append(r);
}

void AddOutskirts(const CityPlan& plan, CityModel& model, CollisionMesh& solid) {
  using namespace city;
  // The land: one plane far past the walls, and its collision at road level.
  {
    MeshBuilder g(kSlots);
    const float h = 1500, tile = 6;
    g.Quad(Slot(CityMaterial::Grass), {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, Vector3::up(),
           {-h / tile, -h / tile}, {-h / tile, h / tile}, {h / tile, h / tile},
           {h / tile, -h / tile});
    EmitPiece(model, "Ground", g, false);
    auto ground = std::make_shared<CollisionMesh>();
    // The grass is drawn at height 0 but the car meets the land 3 cm higher, level with the roads.
    const float y = CityModel::kRoadSurface;
    ground->vertices = {{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}};
    ground->indices = {0, 1, 2, 0, 2, 3};
    model.ground = ground;
  }
  // The boundary wall, a low stone wall whose solid box stands far higher than it looks.
  {
    const float b = kBoundary, thick = 0.8f, high = 1.6f;
    const struct {
      Vector3 centre, size;
      const char* name;
    } walls[] = {
        {{0, 0, b}, {2 * b + thick, high, thick}, "Wall North"},
        {{0, 0, -b}, {2 * b + thick, high, thick}, "Wall South"},
        {{b, 0, 0}, {thick, high, 2 * b}, "Wall East"},
        {{-b, 0, 0}, {thick, high, 2 * b}, "Wall West"},
    };
    for (const auto& w : walls) {
      MeshBuilder m(kSlots);
      m.Box(Slot(CityMaterial::StoneWall), Placement(w.centre + Vector3(0, high * 0.5f, 0)), w.size,
            {4, 2}, MeshBuilder::kNoBottom, {4, 2});
      // The solid box reaches from the ground to 8 m and is at least 2 m thick, against 1.6 m and
      // 0.8 m for the wall that is seen.
      const Vector3 solidSize{std::max(w.size.x, 2.0f), 8.0f, std::max(w.size.z, 2.0f)};
      EmitPiece(model, w.name, m, true, {{w.centre + Vector3(0, 4.0f, 0), solidSize}});
    }
  }
  // Woods between the ring road and the wall, and beyond the wall to the horizon.
  {
    Tiles woods;
    PlanRandom rnd(777);
    std::vector<Vector3> placed;
    auto free = [&](const Vector3& p, float gap) {
      for (const Vector3& q : placed)
        if ((p - q).sqrMagnitude() < gap * gap) return false;
      return true;
    };
    // 300 + 8 + 3 = 311 m, measured as a square round the middle of town. The limit on tries ends
    // the loop even if the spacing leaves no room for 320 trees.
    const float inner = kRing + kBlockSetback + 3;
    for (int tries = 0; tries < 2400 && placed.size() < 320; ++tries) {
      Vector3 p{rnd.Range(-kBoundary + 3, kBoundary - 3), 0,
                rnd.Range(-kBoundary + 3, kBoundary - 3)};
      if (std::max(std::fabs(p.x), std::fabs(p.z)) < inner) continue;
      if (!free(p, 8.5f)) continue;
      placed.push_back(p);
      AddTree(woods.At(p), &solid, p, rnd.Range(7, 12), rnd.Seed());
    }
    // The count carries on from the first loop, so 470 is the total for both. These trees stand
    // beyond the walls and add no collision.
    for (int tries = 0; tries < 1200 && placed.size() < 470; ++tries) {
      Vector3 p{rnd.Range(-470, 470), 0, rnd.Range(-470, 470)};
      float m = std::max(std::fabs(p.x), std::fabs(p.z));
      if (m < kBoundary + 5) continue;
      if (!free(p, 11)) continue;
      placed.push_back(p);
      AddTree(woods.At(p), nullptr, p, rnd.Range(8, 14), rnd.Seed());
    }
    woods.Emit(model, "Woods", true);
  }
}

}  // namespace detail

std::shared_ptr<const CityModel> BuildCityModel(const CityPlan& plan) {
  auto model = std::make_shared<CityModel>();
  auto solid = std::make_shared<CollisionMesh>();
  // Squares of 200 m with a single slot, which the Emit call below maps to LampGlow.
  detail::Tiles glow(200, 1);
  detail::AddOutskirts(plan, *model, *solid);
  detail::AddStreets(plan, *model, *solid, glow);
  detail::AddJunctions(plan, *model, *solid);
  detail::AddBlocks(plan, *model, *solid);
  glow.Emit(*model, "Lamp Light", false, {CityMaterial::LampGlow});
  model->solid = solid;
  return model;
}

}  // namespace kb::content
