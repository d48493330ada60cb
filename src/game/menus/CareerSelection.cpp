/*
 * Opens and closes its own panel and stores the chosen mode, requesting a click sound each time.
 * VehicleSelection reads the stored value when Play is pressed.
 */
#include "game/menus/CareerSelection.h"

#include "game/core/GameConstants.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void CareerSelection::CareerButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(true);
}

void CareerSelection::CareerSelected(int modeNo) {
  SoundAndMusicController::ClickIfPresent();
  // Stored as passed, with no range check; the panel stays open.
  prefs().SetInt(GameConstants::isFreeMode, modeNo);
}

void CareerSelection::BackPressed() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(false);
}

}  // namespace kb::game
