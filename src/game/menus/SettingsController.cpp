/*
 * Carries the graphics quality between the preferences, the renderer and three toggles. Start
 * reads the stored level into the quality field and applies it; SetDefaultSettings later works
 * from that field, not from the preferences. Opening and closing only switch the panel object on
 * and off.
 */
#include "game/menus/SettingsController.h"

#include <initializer_list>

#include "game/core/GameConstants.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"

namespace kb::game {

void SettingsController::Awake() {
  Instance = Ref<SettingsController>(*this);
}

void SettingsController::Start() {
  quality = prefs().GetInt(GameConstants::QualityLevel, 0);
  // Takes the same path as a press, so the level just read is written back; on a first run this
  // stores 0 under the key.
  GraphicsQualityButtonPressed(quality);
}

void SettingsController::GraphicsQualityButtonPressed(int level) {
  prefs().SetInt(GameConstants::QualityLevel, level);
  // Runs without a renderer (unit tests of the menus) have no quality to set.
  if (Renderer* r = services().renderer) r->quality().SetQualityLevel(level);
}

void SettingsController::SetDefaultSettings() {
  // The cases below index up to element 2, so a shorter list must stop here.
  if (qualityToggles.size() < 3) {
    log::ErrorOnce("SettingsController/toggles",
                   "SettingsController: the settings panel needs three quality toggles (levels "
                   "0, 2 and 4), it has " +
                       std::to_string(qualityToggles.size()));
    return;
  }
  // The arguments are toggle indexes, not quality levels: level 4 becomes show({1, 0}, 2), which
  // clears elements 1 and 0 and then sets element 2.
  auto show = [this](std::initializer_list<int> off, int on) {
    for (int i : off) qualityToggles[i]->setIsOn(false);
    qualityToggles[on]->setIsOn(true);
  };
  switch (quality) {
    case 0:
      show({1, 2}, 0);
      break;
    case 2:
      show({0, 2}, 1);
      break;
    case 4:
      show({1, 0}, 2);
      break;
    default:
      break;
  }
}

void SettingsController::SettingsButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(true);
}

void SettingsController::BackButtonClick() {
  SoundAndMusicController::ClickIfPresent();
  gameObject().SetActive(false);
}

}  // namespace kb::game
