#pragma once
// The banner and the interstitial. The first copy is the one the game asks through
// Instance; every copy survives scene loads and keeps an interstitial requested. The
// preload and the close of the one on screen never throw away a next interstitial that is
// loaded or on its way: the close asks for one only when the preload has not.
//
// A banner that fails to load is asked for again, at the top of the screen, after a wait
// that doubles each time (bannerRetryBaseSeconds, 2x, 4x...), at most bannerRetryLimit
// times in a row; the next banner request from the game starts afresh.

#include <memory>
#include <string>

#include "platform/packages/ads/ads.h"
#include "platform/scene/scene.h"

namespace kb::game {

class DisplayAds : public Behaviour {
  KB_BEHAVIOUR(DisplayAds)
  KB_INVOCABLE(DisplayAds, PreloadInterstitial, RetryBanner)

 public:
  /// Advert unit of the banner (scene data).
  std::string bannerAndroidID;
  /// Advert unit of the interstitial (scene data).
  std::string interstitialAndroidID;
  /// The interstitial last requested; replaced by each request.
  std::shared_ptr<InterstitialAd> interstitial;
  /// The banner last created; replaced by each banner request.
  std::shared_ptr<BannerAd> bannerView;
  /// Interstitial re-requests made by the failure and close handlers so far; never reset.
  int x = 0;
  /// The first instance created.
  inline static Ref<DisplayAds> Instance;

  void Awake() override;
  void Start() override;

  void RequestInterstitial();
  bool IsInterstitialLoaded();
  /// True when the current interstitial is loaded or its load is under way.
  bool IsInterstitialComing();
  /// Shows the loaded interstitial (and preloads the next one a second later), or asks for
  /// one when none is loaded.
  void ShowInterstitial();
  void PreloadInterstitial();

  /// A new banner at the top of the screen.
  void ShowBanner();
  void ShowBanneronTop();
  void ShowBanneronTopRight();
  void ShowBanneronBottomRight();
  /// Destroys the current banner; the reference stays.
  void RemoveBanner();
  /// Shows the current banner again, or asks for one at the top when there is none.
  void ShowHiddenBanner();

  void HandleBannerFailedToLoad(AdUnit& sender, const AdFailedToLoadEventArgs& args);
  void HandleBannerClosed(AdUnit& sender, const AdEventArgs& args);
  void HandleInterstitialFailedToLoad(AdUnit& sender, const AdFailedToLoadEventArgs& args);
  void HandleInterstitialClosed(AdUnit& sender, const AdEventArgs& args);

  /// Banner retries made since the game's last banner request.
  int bannerRetries() const { return bannerRetries_; }

 private:
  /// The delayed retry of a failed banner.
  void RetryBanner();
  /// A banner request from the game (not a retry): the retry count starts again.
  void NewBanner(AdPosition position);
  void RequestBanner(AdPosition position);

  int bannerRetries_ = 0;
  /// The interstitial on screen, until it closes.
  std::weak_ptr<AdUnit> onScreen_;
};

}  // namespace kb::game
