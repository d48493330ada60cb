/*
 * Keeps one advert's load and show state and leaves timing and display to the service, which
 * answers LoadAd through LoadFinished.
 */
#include "platform/packages/ads/ad_unit.h"

#include <utility>

#include "platform/packages/ads/ad_service.h"

namespace kb {

AdUnit::AdUnit(AdService& service, AdKind kind, std::string unitId)
    : service_(service), kind_(kind), unitId_(std::move(unitId)) {}

AdService* AdUnit::service() const {
  return service_.get();
}

void AdUnit::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  AdService* s = service_.get();
  if (!s) return;  // the engine is going away
  lastRequest_ = request;
  ++loadCount_;
  // Raised before BeginLoad copies it, so an answer to an earlier load no longer matches.
  ++generation_;
  s->CancelLoad(*this);
  loading_ = true;
  s->BeginLoad(*this);
}

void AdUnit::LoadFinished(std::optional<AdCreative> creative, const std::string& failure) {
  loading_ = false;
  if (creative) {
    creative_ = std::move(creative);
    loaded_ = true;
    // State is set before this hook and the event, so a handler can already show the advert.
    AfterLoad(true);
    OnAdLoaded.Raise(*this, {});
  } else {
    // creative_ keeps the previous advert after a failure; loaded_ alone decides whether it can be
    // shown.
    loaded_ = false;
    AfterLoad(false);
    OnAdFailedToLoad.Raise(*this, {failure});
  }
}

bool AdUnit::ShowFullScreen() {
  if (!IsLoaded() || showing_) return false;
  AdService* s = service_.get();
  if (!s || !s->ShowFullScreen(*this)) return false;
  // One loaded advert shows once.
  loaded_ = false;
  showing_ = true;
  return true;
}

void AdUnit::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loading_ = false;
  loaded_ = false;
  showing_ = false;  // taken down at once, without a closed event
  if (AdService* s = service_.get()) {
    s->CancelLoad(*this);
    s->RemoveShown(*this);
  }
}

}  // namespace kb
