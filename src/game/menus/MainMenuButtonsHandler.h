#pragma once
// The main menu's buttons: Play (career or free drive, by the stored choice), Garage, Free
// drive and the three outward links. The scene starts the music and asks for a banner.

#include "game/menus/Links.h"
#include "platform/scene/scene.h"

namespace kb::game {

class MainMenuButtonsHandler : public Behaviour {
  KB_BEHAVIOUR(MainMenuButtonsHandler)
  KB_INVOCABLE(MainMenuButtonsHandler, PlayButtonPressed, GarageButtonPressed,
               FreeModeButtonPressed, RateUs, MoreApps, PrivacyPolicy)

 public:
  /// Starts the player's browser on a link (the scene data installs the desktop's).
  LinkOpener openLink;

  /// Hides the loading screen, starts the music from its beginning, asks for a banner.
  void Start() override;

  /// "LevelSelection", or "Gameplay" when the stored "isFreeMode" is 1; then a video advert.
  void PlayButtonPressed();
  /// The garage, with an interstitial advert.
  void GarageButtonPressed();
  /// Stores free drive and loads the driving scene; no advert.
  void FreeModeButtonPressed();
  void RateUs();
  void MoreApps();
  void PrivacyPolicy();

 private:
  void OpenLink(const std::string& url);
};

}  // namespace kb::game
