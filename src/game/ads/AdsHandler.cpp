/*
 * Each event method passes the engine to VideoAds::ShowVideoAd, which does nothing unless a video
 * is ready, so callers need not check first. Awake keeps the first copy for the whole run.
 */
#include "game/ads/AdsHandler.h"

#include "game/ads/VideoAds.h"
#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void AdsHandler::Awake() {
  if (!Instance) {
    Instance = Ref<AdsHandler>(*this);
    DontDestroyOnLoad(gameObject());
  }
}

void AdsHandler::ShowStartButtonAd() {
  VideoAds::ShowVideoAd(engine());
}
void AdsHandler::ShowGameCompleteAd() {
  VideoAds::ShowVideoAd(engine());
}
void AdsHandler::ShowGameFailAd() {
  VideoAds::ShowVideoAd(engine());
}
void AdsHandler::ShowBackToHomeAd() {
  VideoAds::ShowVideoAd(engine());
}
void AdsHandler::ShowExitMainMenuAd() {
  VideoAds::ShowVideoAd(engine());
}
void AdsHandler::ShowExitGameplayAd() {
  VideoAds::ShowVideoAd(engine());
}

void AdsHandler::ShowGamePauseAd() {
  // A key that was never stored reads as 0, which means no video on pause.
  if (prefs().GetInt(GameConstants::isFreeMode, 0) == 1) VideoAds::ShowVideoAd(engine());
}

}  // namespace kb::game
