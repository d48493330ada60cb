/*
 * Reads the stored mode once at start and writes the matching set of emission textures into the
 * materials, pairing the two lists by index.
 */
#include "game/menus/NightModeController.h"

#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void NightModeController::Start() {
  // A missing key counts as day.
  if (prefs().GetInt(GameConstants::SelectedMode, 0) != 0)
    SetNightTextures();
  else
    SetDayTextures();
}

void NightModeController::SetDayTextures() {
  log::Info("Day texture");
  Apply(DayTexture, "day");
}

void NightModeController::SetNightTextures() {
  log::Info("Night texture");
  Apply(NightTexture, "night");
}

void NightModeController::Apply(const std::vector<std::shared_ptr<Texture>>& textures,
                                const char* which) {
  for (size_t i = 0; i < nightMat.size(); ++i) {
    // With 5 materials and 3 textures, entries 0 to 2 are switched, then index 3 logs the shortage
    // and ends the loop. Surplus textures are ignored.
    if (i >= textures.size()) {
      log::ErrorOnce(std::string("NightModeController/") + which,
                     std::string("NightModeController on '") + gameObject().name() +
                         "': " + std::to_string(nightMat.size()) + " materials but only " +
                         std::to_string(textures.size()) + " " + which +
                         " textures; the rest keep their light");
      return;
    }
    // An empty material slot is skipped but still uses up its index, so later pairs stay aligned.
    if (nightMat[i]) nightMat[i]->SetTexture("_EmissionMap", textures[i]);
  }
}

}  // namespace kb::game
