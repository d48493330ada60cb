/*
 * Turns each press into a click followed by a scene load or a link, with adverts beside some
 * loads. The free drive button and Play are tied through the stored isFreeMode value: one writes
 * it, the other reads it to pick the scene. Loads run in LoadingManager's coroutine, whose object
 * is kept across scenes and so outlives this menu.
 */
#include "game/menus/MainMenuButtonsHandler.h"

#include "game/ads/AdsHandler.h"
#include "game/ads/DisplayAds.h"
#include "game/core/GameConstants.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/config/game_settings.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

namespace {
// Falls back to default-built settings when the services carry none; being static, the fallback
// outlives the returned reference.
const GameSettings& SettingsOf(const Behaviour& b) {
  static const GameSettings kDefaults;
  const GameSettings* s = b.services().settings;
  return s ? *s : kDefaults;
}
}  // namespace

void MainMenuButtonsHandler::Start() {
  if (LoadingManager::Instance) LoadingManager::Instance->HideLoading();
  if (auto& sound = SoundAndMusicController::Instance) {
    // The clip goes in first, because PlayMusic starts whatever clip the source holds.
    sound->SetGameplayMusic();
    sound->PlayMusic();
  }
  // The advert controllers live for the whole run; the menu calls them without a test.
  DisplayAds::Instance->ShowBanner();
}

void MainMenuButtonsHandler::PlayButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  // A missing key reads as 0 and leads to level selection; only exactly 1 skips it.
  if (prefs().GetInt(GameConstants::isFreeMode, 0) == 1)
    LoadingManager::Instance->LoadScene(GameConstants::Gameplay);
  else
    LoadingManager::Instance->LoadScene(GameConstants::LevelSelection);
  // LoadScene does not wait for the load to finish, so the advert is requested while the scene may
  // still be loading.
  AdsHandler::Instance->ShowStartButtonAd();
}

void MainMenuButtonsHandler::GarageButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  LoadingManager::Instance->LoadScene(GameConstants::VehicleSelection);
  DisplayAds::Instance->ShowInterstitial();
}

void MainMenuButtonsHandler::FreeModeButtonPressed() {
  SoundAndMusicController::ClickIfPresent();
  // Stored before the load so that the next scene can read it. The value persists, so later Play
  // presses also go to Gameplay while it stays 1.
  prefs().SetInt(GameConstants::isFreeMode, 1);
  LoadingManager::Instance->LoadScene(GameConstants::Gameplay);
}

void MainMenuButtonsHandler::RateUs() {
  SoundAndMusicController::ClickIfPresent();
  // The identifier of the application that is running, read at the press.
  const GameSettings& s = SettingsOf(*this);
  OpenLink(Links::RateUs(s, s.appId));
}

void MainMenuButtonsHandler::MoreApps() {
  SoundAndMusicController::ClickIfPresent();
  OpenLink(Links::MoreApps(SettingsOf(*this)));
}

void MainMenuButtonsHandler::PrivacyPolicy() {
  SoundAndMusicController::ClickIfPresent();
  OpenLink(Links::PrivacyPolicy(SettingsOf(*this)));
}

void MainMenuButtonsHandler::OpenLink(const std::string& url) {
  Links::Open(openLink, url);
}

}  // namespace kb::game
