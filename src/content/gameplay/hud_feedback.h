#pragma once
// The driving screen's answers to what the player does: passing a checkpoint chimes and
// makes the counter pop with its new "n / total"; a coin, a checkpoint, a job taken and a
// full parking ring each put a short notice at the bottom of the screen for a moment.

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::content {

class HudFeedback : public Behaviour {
  KB_BEHAVIOUR(HudFeedback)

 public:
  /// Seconds a notice stays up, and the counter's pop lasts.
  static constexpr float kNoticeSeconds = 1.6f, kPopSeconds = 0.35f;
  /// How much bigger the counter starts its pop.
  static constexpr float kPopScale = 1.3f;

  Ref<Text> checkpointsText;
  /// The counter's slot, which pops.
  Ref<Transform> checkpointSlot;
  /// The chime of a passed checkpoint (played when the "Sound" switch is on).
  Ref<AudioSource> chime;
  /// The notice line; its parent object is the notice's panel.
  Ref<Text> notice;
  /// The job offer panel and the parking ring, watched for a job taken and a bay done.
  Ref<GameObject> jobOffer;
  Ref<GameObject> blackout;
  Ref<GameObject> parkingRing;

  void Start() override;
  void Update() override;

  /// Puts `text` up as the notice for kNoticeSeconds.
  void Notice(const std::string& text);
  /// The notice now shown ("" when none).
  std::string shownNotice() const;

 private:
  std::string lastCount_;
  int lastCoins_ = 0;
  bool offerWasUp_ = false;
  bool ringWasUp_ = false;
  float noticeLeft_ = 0;
  float popLeft_ = 0;
};

}  // namespace kb::content
