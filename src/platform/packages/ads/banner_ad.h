#pragma once
// A banner: a strip at a fixed place on the screen. It shows itself as soon as it loads and
// stays on screen (across scene loads) until hidden or destroyed.

#include <memory>
#include <string>

#include "platform/packages/ads/ad_unit.h"

namespace kb {

class Engine;

class BannerAd : public AdUnit {
 public:
  /// A banner for the advert unit at `position`; nothing loads until LoadAd.
  static std::shared_ptr<BannerAd> Create(Engine& engine, std::string unitId, AdSize size,
                                          AdPosition position);

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  /// Shows a hidden banner again (one that has not loaded yet shows when it does).
  void Show();
  /// Takes the banner off the screen; it stays loaded.
  void Hide();
  bool IsHidden() const { return hidden_; }
  /// Loaded, not hidden and not destroyed: on the screen now.
  bool IsShowing() const { return IsLoaded() && !hidden_; }

  void Destroy() override;

  BannerAd(AdService& service, std::string unitId, AdSize size, AdPosition position);

 protected:
  /// A filled banner goes on screen (unless hidden); a failed one leaves it.
  void AfterLoad(bool filled) override;

 private:
  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
};

}  // namespace kb
