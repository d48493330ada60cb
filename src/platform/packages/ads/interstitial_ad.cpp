/*
 * Ties a full-screen advert to the engine's advert service; AdUnit does the showing, and only the
 * kind is fixed here.
 */
#include "platform/packages/ads/interstitial_ad.h"

#include <utility>

#include "platform/packages/ads/ad_service.h"

namespace kb {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(Engine& engine, std::string unitId) {
  return std::make_shared<InterstitialAd>(AdService::For(engine), std::move(unitId));
}

InterstitialAd::InterstitialAd(AdService& service, std::string unitId)
    : AdUnit(service, AdKind::Interstitial, std::move(unitId)) {}

}  // namespace kb
