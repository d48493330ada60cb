/*
 * Pays for a coin when the car's body touches it, hides the coin and schedules its return, so one
 * object serves as an endless series of pickups.
 */
#include "game/missions/CollectCoin.h"

#include "game/core/CoinBalance.h"
#include "game/core/tags.h"
#include "game/gameplay/GameplayController.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void CollectCoin::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kVehicleBody)) return;
  // The sound is optional: without a controller instance the coin still pays.
  if (SoundAndMusicController::Instance)
    SoundAndMusicController::Instance->PlayButtonPressedSound();
  gameObject().SetActive(false);
  CoinBalance::Add(prefs(), 2);
  GameplayController::Instance->UpdateUI();
  // Runs although the coin's object is inactive by then.
  Invoke("Respawn", static_cast<float>(ReSpawnAfter));
}

void CollectCoin::Respawn() {
  gameObject().SetActive(true);
}

}  // namespace kb::game
