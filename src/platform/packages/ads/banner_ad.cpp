/*
 * Ties a banner to the engine's advert service and turns load results, Show and Hide into calls on
 * it. The hidden flag is kept here, so it can be set before anything has loaded.
 */
#include "platform/packages/ads/banner_ad.h"

#include <utility>

#include "platform/packages/ads/ad_service.h"

namespace kb {

std::shared_ptr<BannerAd> BannerAd::Create(Engine& engine, std::string unitId, AdSize size,
                                           AdPosition position) {
  return std::make_shared<BannerAd>(AdService::For(engine), std::move(unitId), size, position);
}

BannerAd::BannerAd(AdService& service, std::string unitId, AdSize size, AdPosition position)
    : AdUnit(service, AdKind::Banner, std::move(unitId)), size_(size), position_(position) {}

void BannerAd::AfterLoad(bool filled) {
  AdService* s = service();
  if (!s) return;
  if (filled)
    s->ShowBanner(*this);
  else
    s->RemoveShown(*this);
}

void BannerAd::Show() {
  // A destroyed banner ignores this, so its hidden flag keeps the last value.
  if (destroyed_) return;
  hidden_ = false;
  if (AdService* s = service()) s->SetBannerVisible(*this, true);
}

void BannerAd::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  if (AdService* s = service()) s->SetBannerVisible(*this, false);
}

void BannerAd::Destroy() {
  AdUnit::Destroy();
}

}  // namespace kb
