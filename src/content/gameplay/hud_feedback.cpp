#include "content/gameplay/hud_feedback.h"

#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::content {

namespace {

bool Shown(const Ref<GameObject>& g) {
  return g && g->activeInHierarchy();
}

}  // namespace

void HudFeedback::Start() {
  if (checkpointsText) lastCount_ = checkpointsText->text;
  lastCoins_ = prefs().GetInt(game::GameConstants::TotalCoins, 0);
  if (notice)
    if (GameObject* panel = notice->gameObject().parentObject()) panel->SetActive(false);
}

void HudFeedback::Notice(const std::string& text) {
  if (!notice) return;
  notice->text = text;
  if (GameObject* panel = notice->gameObject().parentObject()) panel->SetActive(true);
  noticeLeft_ = kNoticeSeconds;
}

std::string HudFeedback::shownNotice() const {
  if (!notice || noticeLeft_ <= 0) return "";
  return notice->text;
}

void HudFeedback::Update() {
  const float dt = time().deltaTime();

  // A checkpoint passed: the counter moved on.
  if (checkpointsText && checkpointsText->text != lastCount_) {
    lastCount_ = checkpointsText->text;
    if (lastCount_.rfind("0 / ", 0) != 0) {  // not a count starting afresh
      popLeft_ = kPopSeconds;
      if (chime && prefs().GetInt(game::GameConstants::Sound, 1) == 1)
        chime->PlayOneShot(chime->clip());
      Notice("Checkpoint " + lastCount_);
    }
  }
  if (checkpointSlot) {
    popLeft_ = std::max(0.0f, popLeft_ - dt);
    const float s = 1.0f + (kPopScale - 1.0f) * (popLeft_ / kPopSeconds);
    checkpointSlot->setLocalScale({s, s, 1});
  }

  // Coins picked up on the way (the big rewards have panels of their own).
  const int coins = prefs().GetInt(game::GameConstants::TotalCoins, 0);
  if (coins > lastCoins_ && coins - lastCoins_ < 1000)
    Notice("+" + std::to_string(coins - lastCoins_) + " coins");
  lastCoins_ = coins;

  // A job taken: its offer went away behind the blackout.
  const bool offerUp = Shown(jobOffer);
  if (offerWasUp_ && !offerUp && Shown(blackout)) Notice("Job started");
  offerWasUp_ = offerUp;

  // A parking bay done: the ring went away full.
  if (parkingRing) {
    const bool up = Shown(parkingRing);
    const Image* ring = parkingRing->GetComponent<Image>();
    if (ringWasUp_ && !up && ring && ring->fillAmount() >= 0.99f) Notice("Parked!");
    ringWasUp_ = up;
  }

  if (noticeLeft_ > 0) {
    noticeLeft_ -= dt;
    if (noticeLeft_ <= 0 && notice)
      if (GameObject* panel = notice->gameObject().parentObject()) panel->SetActive(false);
  }
}

}  // namespace kb::content
