#pragma once
// A full-screen advert with a close button, loaded in advance and shown once.

#include <memory>
#include <string>

#include "platform/packages/ads/ad_unit.h"

namespace kb {

class Engine;

class InterstitialAd : public AdUnit {
 public:
  /// An interstitial for the advert unit; nothing loads until LoadAd.
  static std::shared_ptr<InterstitialAd> Create(Engine& engine, std::string unitId);

  /// Shows the loaded advert over the whole screen. After that it is no longer loaded: a
  /// new one must be loaded for the next showing. False (nothing shown) when not loaded.
  bool Show() { return ShowFullScreen(); }
  /// On screen and not closed yet.
  bool IsShowing() const { return showing_; }

  InterstitialAd(AdService& service, std::string unitId);
};

}  // namespace kb
