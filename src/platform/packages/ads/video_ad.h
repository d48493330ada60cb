#pragma once
// The video service's default placement: one full-screen video at a time with a countdown,
// closing itself when it has run. The video service owns it; the game goes through
// VideoAdService.

#include <string>

#include "platform/packages/ads/ad_unit.h"

namespace kb {

class VideoAd : public AdUnit {
 public:
  VideoAd(AdService& service, std::string gameId);
  bool Show() { return ShowFullScreen(); }
  bool IsShowing() const { return showing_; }
};

}  // namespace kb
