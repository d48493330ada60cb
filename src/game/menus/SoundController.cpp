/*
 * Starts one of two audio sources on request, reached through a static reference that each new
 * instance overwrites.
 */
#include "game/menus/SoundController.h"

namespace kb::game {

void SoundController::Awake() {
  Instance = Ref<SoundController>(*this);
}

void SoundController::CollectCoinSound() {
  CollectCoin->Play();
}

void SoundController::ButtonSound() {
  ButtonClick->Play();
}

}  // namespace kb::game
