#pragma once
// What the driving scene's night-texture switcher needs: materials whose "_EmissionMap"
// changes between day and night, with their two textures, as parallel lists (material i,
// day texture i, night texture i).

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace kb::content {

struct NightSwitch {
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture>> day;
  std::vector<std::shared_ptr<Texture>> night;

  /// Adds another list's entries after this one's.
  void Append(const NightSwitch& other) {
    materials.insert(materials.end(), other.materials.begin(), other.materials.end());
    day.insert(day.end(), other.day.begin(), other.day.end());
    night.insert(night.end(), other.night.begin(), other.night.end());
  }
  /// Puts every material on its night (or day) texture.
  void Apply(bool atNight) const {
    for (size_t i = 0; i < materials.size(); ++i)
      materials[i]->SetTexture("_EmissionMap", atNight ? night[i] : day[i]);
  }
};

}  // namespace kb::content
