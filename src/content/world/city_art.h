#pragma once
// The city's materials, made once and shared by every piece of the environment (and by
// every copy of its template). Building fronts and street lamps light up at night through
// their "_EmissionMap": nightSwitch() lists those materials with their day and night
// textures, in the order the night-texture switcher wants them (material i, day texture i,
// night texture i). The materials start with their day textures.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/world/night_switch.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace kb::content {

enum class CityMaterial {
  Road,             ///< "Road": asphalt with lane markings (u across, v along)
  Asphalt,          ///< "Asphalt": junctions
  CarPark,          ///< "CarPark": car park surface
  RoadPaint,        ///< "RoadPaint": crossings, bay lines
  Pavement,         ///< "Pavement"
  Kerb,             ///< "Kerb": the kerb stones' faces
  Grass,            ///< "Grass": the land round the town
  Lawn,             ///< "Lawn": blocks, parks
  Dirt,             ///< "Dirt": the construction site
  BuildingGlass,    ///< "BuildingGlass": glass towers
  BuildingOffice,   ///< "BuildingOffice": concrete office blocks
  BuildingBrick,    ///< "BuildingBrick": brick houses
  BuildingPlaster,  ///< "BuildingPlaster": painted houses (tinted per house)
  Roof,             ///< "Roof": flat roofs
  RoofTiles,        ///< "RoofTiles": pitched roofs
  TreeBark,         ///< "TreeBark"
  TreeLeaves,       ///< "TreeLeaves" (tinted per tree)
  Pole,             ///< "PolePaint": lamp posts and fences
  LampHead,         ///< "LampHead": the lamp's lens, lit at night
  LampGlow,         ///< "LampGlow": light pooled on the road under a lamp, at night
  Water,            ///< "Water": the park pond
  Mud,              ///< "Mud": the construction pit
  StoneWall,        ///< "StoneWall": the town's boundary wall
  Barrier,          ///< "Barrier": red and white boards
  ParkedCarPaint,   ///< "ParkedCarPaint": parked cars (tinted per car)
  ParkedCarGlass,   ///< "ParkedCarGlass"
  Tyre,             ///< "Tyre"
  Steel,            ///< "Steel": containers, the crane's cab
  CraneYellow,      ///< "CraneYellow"
  Count
};

class CityArt {
 public:
  /// Draws the textures and makes the materials (a few milliseconds).
  CityArt();

  const std::shared_ptr<Material>& operator[](CityMaterial m) const {
    return materials_[static_cast<size_t>(m)];
  }
  /// Every material, in CityMaterial order.
  const std::array<std::shared_ptr<Material>, static_cast<size_t>(CityMaterial::Count)>& all()
      const {
    return materials_;
  }
  /// The material of that name, or nullptr.
  std::shared_ptr<Material> Find(const std::string& name) const;

  /// The building and lamp materials with their day and night emission textures.
  const NightSwitch& nightSwitch() const { return night_; }
  /// Puts every night-switched material on its night (or day) texture, as the driving
  /// scene's switcher does.
  void SetNight(bool night);

 private:
  std::array<std::shared_ptr<Material>, static_cast<size_t>(CityMaterial::Count)> materials_;
  NightSwitch night_;
};

}  // namespace kb::content
