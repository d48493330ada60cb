/*
 * Requests, shows and replaces one interstitial and one banner, with the advert events driving
 * what happens next. Start requests the first interstitial; showing it schedules a preload, and
 * its close asks for another if none is coming. Banner requests from the game go through
 * NewBanner, which resets the retry state, while delayed retries call RequestBanner directly so
 * that their count carries on.
 */
#include "game/ads/DisplayAds.h"

#include <algorithm>
#include <cmath>

#include "platform/config/game_settings.h"

namespace kb::game {
namespace {

const GameSettings& SettingsOf(const Behaviour& b) {
  // Static, because the function returns a reference that must outlive the call when there are no
  // settings.
  static const GameSettings defaults;
  const GameSettings* s = b.services().settings;
  return s ? *s : defaults;
}

}  // namespace

void DisplayAds::Awake() {
  if (!Instance) Instance = Ref<DisplayAds>(*this);
  DontDestroyOnLoad(gameObject());
}

void DisplayAds::Start() {
  RequestInterstitial();
}

void DisplayAds::RequestInterstitial() {
  interstitial = InterstitialAd::Create(engine(), interstitialAndroidID);
  // The handlers capture this reference and test it before use, since an advert event can arrive
  // after the component is gone.
  Ref<DisplayAds> self(*this);
  interstitial->OnAdFailedToLoad.Subscribe(
      [self](AdUnit& sender, const AdFailedToLoadEventArgs& args) {
        if (self) self->HandleInterstitialFailedToLoad(sender, args);
      });
  interstitial->OnAdClosed.Subscribe([self](AdUnit& sender, const AdEventArgs& args) {
    if (self) self->HandleInterstitialClosed(sender, args);
  });
  AdRequest request;
  request.TagForChildDirectedTreatment(false);
  // Loading comes last, so the handlers are in place before any result can be reported.
  interstitial->LoadAd(request);
}

bool DisplayAds::IsInterstitialLoaded() {
  return interstitial && interstitial->IsLoaded();
}

bool DisplayAds::IsInterstitialComing() {
  return interstitial && (interstitial->IsLoaded() || interstitial->IsLoading());
}

void DisplayAds::ShowInterstitial() {
  if (IsInterstitialLoaded()) {
    interstitial->Show();
    // Remembered separately, because the preload a second later replaces interstitial while this
    // one may still be on screen.
    onScreen_ = interstitial;
    Invoke("PreloadInterstitial", 1.0f);
  } else {
    RequestInterstitial();
  }
}

void DisplayAds::PreloadInterstitial() {
  // If the player closes the advert within that second, the close handler may have requested the
  // next one already.
  if (!IsInterstitialComing()) RequestInterstitial();
}

void DisplayAds::ShowBanner() {
  NewBanner(AdPosition::Top);
}
void DisplayAds::ShowBanneronTop() {
  NewBanner(AdPosition::Top);
}
void DisplayAds::ShowBanneronTopRight() {
  NewBanner(AdPosition::TopRight);
}
void DisplayAds::ShowBanneronBottomRight() {
  NewBanner(AdPosition::BottomRight);
}

void DisplayAds::RemoveBanner() {
  if (bannerView) bannerView->Destroy();
}

void DisplayAds::ShowHiddenBanner() {
  if (bannerView)
    bannerView->Show();
  else
    ShowBanner();
}

void DisplayAds::NewBanner(AdPosition position) {
  bannerRetries_ = 0;
  // A retry still waiting from an earlier banner would otherwise replace the new one with a banner
  // at the top.
  CancelInvoke("RetryBanner");
  RequestBanner(position);
}

void DisplayAds::RetryBanner() {
  RequestBanner(AdPosition::Top);
}

void DisplayAds::RequestBanner(AdPosition position) {
  bannerView = BannerAd::Create(engine(), bannerAndroidID, AdSize::Banner(), position);
  Ref<DisplayAds> self(*this);
  bannerView->OnAdFailedToLoad.Subscribe(
      [self](AdUnit& sender, const AdFailedToLoadEventArgs& args) {
        if (self) self->HandleBannerFailedToLoad(sender, args);
      });
  bannerView->OnAdClosed.Subscribe([self](AdUnit& sender, const AdEventArgs& args) {
    if (self) self->HandleBannerClosed(sender, args);
  });
  bannerView->OnAdLoaded.Subscribe([self](AdUnit&, const AdEventArgs&) {
    // A successful load ends the run of failures, so a later failure starts again from the
    // shortest wait.
    if (self) self->bannerRetries_ = 0;
  });
  AdRequest request;
  request.AddTestDevice(SettingsOf(*this).testDeviceId);
  request.TagForChildDirectedTreatment(false);
  bannerView->LoadAd(request);
}

void DisplayAds::HandleBannerFailedToLoad(AdUnit& sender, const AdFailedToLoadEventArgs& args) {
  log::Info("Banner Failed to load: " + args.Message);
  // Asked again later rather than at once, and not for ever.
  const GameSettings& s = SettingsOf(*this);
  // One retry is pending at a time; a further failure meanwhile neither schedules another nor uses
  // up an attempt.
  if (IsInvoking("RetryBanner")) return;
  if (bannerRetries_ >= s.bannerRetryLimit) {
    log::Info("Banner: no retry left until the next banner request");
    return;
  }
  // Never sooner than the settings' floor, whatever the settings object was given.
  const float base =
      std::isfinite(s.bannerRetryBaseSeconds)
          ? std::max(s.bannerRetryBaseSeconds, GameSettings::kMinBannerRetryBaseSeconds)
          : GameSettings::kMinBannerRetryBaseSeconds;
  // Base times 2 to the power of the retries made. With a base of 60 and a limit of 3, the waits
  // are 60, 120 and 240 seconds, and the fourth failure in a row stops.
  const float wait = std::ldexp(base, bannerRetries_);
  ++bannerRetries_;
  Invoke("RetryBanner", wait);
}

void DisplayAds::HandleBannerClosed(AdUnit& sender, const AdEventArgs& args) {
  log::Info("Banner Closed event received.");
}

void DisplayAds::HandleInterstitialFailedToLoad(AdUnit& sender,
                                                const AdFailedToLoadEventArgs& args) {
  // The one that failed is the next interstitial, never one already on screen.
  const std::shared_ptr<AdUnit> shown = onScreen_.lock();
  // Affects the log text only; the request below is the same either way.
  const bool besideShown = shown && shown.get() != &sender;
  log::Info("Interstitial Failed to load: " + args.Message +
            (besideShown ? " (the next one; the interstitial on screen had loaded)" : ""));
  // Failures and closes share this allowance. Counting from 0 to 4, it permits five requests in
  // the component's life; ShowInterstitial and the preload do not draw on it.
  if (x <= 4) {
    RequestInterstitial();
    x = x + 1;
  }
}

void DisplayAds::HandleInterstitialClosed(AdUnit& sender, const AdEventArgs& args) {
  log::Info("Interstitial Closed event received.");
  // Compared by address, so the close of a different advert does not clear the one on screen.
  if (onScreen_.lock().get() == &sender) onScreen_.reset();
  if (IsInterstitialComing()) return;  // the next one is loaded or on its way already
  if (x <= 4) {
    RequestInterstitial();
    x = x + 1;
  }
}

}  // namespace kb::game
