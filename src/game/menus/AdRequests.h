#pragma once
// The adverts the menus ask for, by the game event that asks: forwarded to the run's
// advert controllers.

namespace kb::game {

class AdRequests {
 public:
  /// A new banner at the top (the main menu opens).
  static void ShowBanner();
  /// An interstitial if one is loaded (Garage, Next on the level screen).
  static void ShowInterstitial();
  /// A video if one is ready (Play in the main menu).
  static void ShowStartButtonAd();
};

}  // namespace kb::game
