/*
 * Shows and hides its own panel and writes the chosen mode at the moment of choice, so leaving by
 * Next or Back neither saves nor undoes anything.
 */
#include "game/menus/ModeSelection.h"

#include "game/core/GameConstants.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void ModeSelection::ModeButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(true);
}

void ModeSelection::ModeSelected(int modeNo) {
  SoundAndMusicController::ClickIfPresent();
  // Stored without a range check; NightModeController takes any non-zero number as night.
  prefs().SetInt(GameConstants::SelectedMode, modeNo);
}

void ModeSelection::NextButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(false);
}

void ModeSelection::BackButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(false);
}

}  // namespace kb::game
