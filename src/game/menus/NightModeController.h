#pragma once
// Switches the light the buildings and lamps give off between day and night, by the
// player's day/night choice ("SelectedMode"). It acts once, before its first frame; the
// materials are shared, so everything drawn with them changes together.

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"

namespace kb::game {

class NightModeController : public Behaviour {
  KB_BEHAVIOUR(NightModeController)

 public:
  /// The materials whose "_EmissionMap" is switched.
  std::vector<std::shared_ptr<Material>> nightMat;
  /// Entry i is material i's night emission texture.
  std::vector<std::shared_ptr<Texture>> NightTexture;
  /// Entry i is material i's day emission texture.
  std::vector<std::shared_ptr<Texture>> DayTexture;

  void Start() override;
  void SetDayTextures();
  void SetNightTextures();

 private:
  void Apply(const std::vector<std::shared_ptr<Texture>>& textures, const char* which);
};

}  // namespace kb::game
