/*
 * Looks up a quality level's name in the running renderer's settings, or in default-constructed
 * ones when there is no renderer.
 */
#include "game/menus/ApplySettings.h"

#include "platform/render/renderer.h"

namespace kb::game {

std::string ApplySettings::GetQualityLevel(int index) const {
  if (index < 0 || index >= QualitySettings::kCount) index = 3;
  if (const Renderer* r = services().renderer) return r->quality().level(index).name;
  return QualitySettings().level(index).name;
}

}  // namespace kb::game
