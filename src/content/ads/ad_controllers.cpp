/*
 * Creates two root objects carrying the advert components and copies the advert ids from the
 * engine's settings into them.
 */
#include "content/ads/ad_controllers.h"

#include "game/ads/AdsHandler.h"
#include "game/ads/DisplayAds.h"
#include "game/ads/VideoAds.h"
#include "platform/config/game_settings.h"

namespace kb::content {

GameObject& BuildAdControllers(Engine& e) {
  static const GameSettings defaults;
  // Settings are optional: without that service the ids are those of a default-built GameSettings,
  // kept static so it is built once.
  const GameSettings& s = e.services().settings ? *e.services().settings : defaults;

  GameObject& display = e.CreateObject("DisplayAds");
  auto& ads = display.AddComponent<game::DisplayAds>();
  ads.bannerAndroidID = s.bannerUnitId;
  ads.interstitialAndroidID = s.interstitialUnitId;

  GameObject& handler = e.CreateObject("AdsHandler");
  handler.AddComponent<game::AdsHandler>();
  handler.AddComponent<game::VideoAds>().VideoAdId = s.videoGameId;
  return display;
}

}  // namespace kb::content
