#pragma once
// One advert of the banner/interstitial service (or the video service's placement): an
// advert unit id, its load state and its events. Loads are answered after the service's
// latency, filled or not by its fill rate; every event arrives on the main thread.
//
//   auto ad = kb::InterstitialAd::Create(engine, "unit-id");
//   ad->OnAdFailedToLoad.Subscribe([](kb::AdUnit&, const kb::AdFailedToLoadEventArgs& a) { ... });
//   ad->LoadAd(kb::AdRequest{});
//   ...
//   if (ad->IsLoaded()) ad->Show();
//
// The game holds adverts by shared pointer. An advert the game lets go of stops loading and
// leaves the screen, except a full-screen one being shown: that stays until it is closed and
// still raises its closed event.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/packages/ads/ad_creative.h"
#include "platform/packages/ads/ad_event.h"
#include "platform/packages/ads/ad_request.h"
#include "platform/packages/ads/ad_types.h"
#include "platform/scene/ref.h"

namespace kb {

class AdService;

class AdUnit : public std::enable_shared_from_this<AdUnit> {
 public:
  virtual ~AdUnit() = default;
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  AdKind kind() const { return kind_; }
  const std::string& adUnitId() const { return unitId_; }

  AdEvent<AdEventArgs> OnAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  /// A full-screen advert came on screen, or the player tapped a banner.
  AdEvent<AdEventArgs> OnAdOpening;
  /// A full-screen advert was closed, or the player came back from a tapped banner.
  AdEvent<AdEventArgs> OnAdClosed;

  /// Loads an advert with `request`; OnAdLoaded or OnAdFailedToLoad follows after the
  /// service's latency. A load still running is dropped in favour of this one.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_ && !destroyed_; }
  bool IsLoading() const { return loading_ && !destroyed_; }
  bool IsDestroyed() const { return destroyed_; }
  /// The request of the last load.
  const AdRequest& lastRequest() const { return lastRequest_; }
  /// Loads asked for so far.
  int loadCount() const { return loadCount_; }
  /// What the last successful load brought; nullptr before one.
  const AdCreative* creative() const { return creative_ ? &*creative_ : nullptr; }

  /// Stops loading and takes the advert off the screen; it does nothing from then on.
  virtual void Destroy();

 protected:
  AdUnit(AdService& service, AdKind kind, std::string unitId);
  AdService* service() const;
  /// A load was answered (on the main thread): stores the result, calls AfterLoad and
  /// raises OnAdLoaded or OnAdFailedToLoad.
  void LoadFinished(std::optional<AdCreative> creative, const std::string& failure);
  /// What a kind of advert does with an answer before its event goes out.
  virtual void AfterLoad(bool filled) {}
  /// Shows a loaded full-screen advert once; false when there is nothing to show.
  bool ShowFullScreen();

  bool loaded_ = false;
  bool loading_ = false;
  bool destroyed_ = false;
  bool showing_ = false;  // a full-screen advert on screen, not closed yet

 private:
  friend class AdService;
  Ref<AdService> service_;
  AdKind kind_;
  std::string unitId_;
  AdRequest lastRequest_;
  std::optional<AdCreative> creative_;
  int loadCount_ = 0;
  uint64_t generation_ = 0;  // bumped by every load; older answers are dropped
};

}  // namespace kb
