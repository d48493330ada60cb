#pragma once
// The steps that turn the city plan into its model (inside world/ only).

#include <map>
#include <utility>

#include "content/world/city_model.h"
#include "content/world/mesh_builder.h"

namespace kb::content::detail {

inline constexpr int kSlots = static_cast<int>(CityMaterial::Count);
constexpr int Slot(CityMaterial m) {
  return static_cast<int>(m);
}

/// Gathers pieces of geometry by the 100 m square they stand in (so that what is out of
/// sight can be left undrawn), one builder per square.
class Tiles {
 public:
  explicit Tiles(float side = 100.0f, int slots = kSlots) : side_(side), slots_(slots) {}
  MeshBuilder& At(const Vector3& p);
  /// Turns every square into a piece named `prefix` and its square.
  void Emit(CityModel& model, const std::string& prefix, bool castShadows,
            const std::vector<CityMaterial>& slotMaterials = {});

 private:
  float side_;
  int slots_;
  std::map<std::pair<int, int>, MeshBuilder> tiles_;
};

/// Adds a piece made from a builder whose slots are CityMaterial values.
void EmitPiece(CityModel& model, const std::string& name, const MeshBuilder& b,
               bool castShadows = true, std::vector<SolidBox> solids = {});

/// A rectangle of raised surface with kerb walls round it (and its triangles in `solid`).
void RaisedRect(MeshBuilder& b, CollisionMesh* solid, float x0, float z0, float x1, float z1,
                float y, CityMaterial top, CityMaterial wall, float tile);

void AddStreets(const CityPlan& plan, CityModel& model, CollisionMesh& solid, Tiles& glow);
void AddJunctions(const CityPlan& plan, CityModel& model, CollisionMesh& solid);
void AddBlocks(const CityPlan& plan, CityModel& model, CollisionMesh& solid);
void AddOutskirts(const CityPlan& plan, CityModel& model, CollisionMesh& solid);

/// Repeatable random numbers for laying out the city.
class PlanRandom {
 public:
  explicit PlanRandom(unsigned seed) : s_(seed * 2654435761u + 12345u) {}
  float Next() {
    s_ = s_ * 1664525u + 1013904223u;
    return static_cast<float>((s_ >> 8) & 0xffff) / 65535.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
  int Int(int lo, int hi) {
    return lo + static_cast<int>(Next() * static_cast<float>(hi - lo + 1) * 0.9999f);
  }
  unsigned Seed() { return static_cast<unsigned>(Next() * 1e6f) + 1; }

 private:
  unsigned s_;
};

}  // namespace kb::content::detail
