#pragma once
// Where the game's events ask for a video advert by name. The first copy is the one the
// game asks through Instance and survives scene loads; a later copy stays an ordinary
// object of its scene.

#include "platform/scene/scene.h"

namespace kb::game {

class AdsHandler : public Behaviour {
  KB_BEHAVIOUR(AdsHandler)

 public:
  /// The first instance created.
  inline static Ref<AdsHandler> Instance;

  void Awake() override;

  void ShowStartButtonAd();
  void ShowGameCompleteAd();
  void ShowGameFailAd();
  void ShowBackToHomeAd();
  void ShowExitMainMenuAd();
  void ShowExitGameplayAd();
  /// A video only in free drive ("isFreeMode" = 1).
  void ShowGamePauseAd();
};

}  // namespace kb::game
