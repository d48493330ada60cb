#include "game/menus/AdRequests.h"

#if __has_include("game/ads/DisplayAds.h") && __has_include("game/ads/AdsHandler.h")
#include "game/ads/AdsHandler.h"
#include "game/ads/DisplayAds.h"
#define KB_MENUS_HAVE_ADS 1
#endif

namespace kb::game {

#if KB_MENUS_HAVE_ADS
// The controllers live for the whole run; the menus call them without a test.
void AdRequests::ShowBanner() { DisplayAds::Instance->ShowBanner(); }
void AdRequests::ShowInterstitial() { DisplayAds::Instance->ShowInterstitial(); }
void AdRequests::ShowStartButtonAd() { AdsHandler::Instance->ShowStartButtonAd(); }
#else
void AdRequests::ShowBanner() {}
void AdRequests::ShowInterstitial() {}
void AdRequests::ShowStartButtonAd() {}
#endif

}  // namespace kb::game
