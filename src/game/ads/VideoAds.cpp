/*
 * Initialization is checked first because a later scene's copy may find the service already
 * running.
 */
#include "game/ads/VideoAds.h"

#include "platform/packages/ads/ads.h"

namespace kb::game {

void VideoAds::Start() {
  if (!VideoAdService::IsInitialized(engine())) VideoAdService::Initialize(engine(), VideoAdId);
}

void VideoAds::ShowVideoAd(Engine& engine) {
  if (VideoAdService::IsReady(engine)) VideoAdService::Show(engine);
}

}  // namespace kb::game
