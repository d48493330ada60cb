#pragma once
// On the garage's rim panel: pressing a rim not yet bought hides the PLAY button while the
// panel is up. Whichever way the panel goes (its own button again, or the paint panel
// taking its place), PLAY comes back, so the garage always leads on to a drive.

#include "platform/scene/scene.h"

namespace kb::content {

class PlayBackOnLeave : public Behaviour {
  KB_BEHAVIOUR(PlayBackOnLeave)

 public:
  /// The garage's PLAY button.
  Ref<GameObject> play;

  void OnDisable() override {
    if (play) play->SetActive(true);
  }
};

}  // namespace kb::content
