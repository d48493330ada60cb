#pragma once
// Starts the video advert service once per run and shows its advert when one is ready.

#include <string>

#include "platform/scene/scene.h"

namespace kb::game {

class VideoAds : public Behaviour {
  KB_BEHAVIOUR(VideoAds)

 public:
  /// The game identifier the video service is started with (scene data).
  std::string VideoAdId;

  /// Starts the service unless an earlier copy already has.
  void Start() override;

  /// Shows a video when one is ready for the default placement; otherwise nothing. The
  /// game waits for no outcome. Needs no instance: the service belongs to the run.
  static void ShowVideoAd(Engine& engine);
};

}  // namespace kb::game
