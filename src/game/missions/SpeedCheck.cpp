/*
 * Judges the speed of the selected car when a car body enters the trigger. A fast enough pass adds
 * coins and refreshes the display; a slower one only gets a message. Both go through ShowMessage,
 * which fills the panel and schedules its hiding.
 */
#include "game/missions/SpeedCheck.h"

#include <charconv>
#include <cstdio>

#include "game/core/CoinBalance.h"
#include "game/core/tags.h"
#include "game/gameplay/GameplayController.h"
#include "platform/packages/vehicle/car_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace kb::game {

namespace {

// No car counts as standing still, so a missing controller gives 0 km/h instead of a null access.
float SpeedOf(const CarController* car) {
  return car ? car->speedKmh() : 0.0f;
}

}  // namespace

std::string SpeedCheck::RewardText(int reward) {
  return std::to_string(reward) + " Coins  Rewarded";
}

std::string SpeedCheck::TooSlowText(float minSpeed, float speedKmh) {
  // The required speed in its shortest form (60, 72.5); the car's with one decimal.
  char required[32];
  // to_chars writes no terminating zero, so the string is built from the range up to end; on an
  // error to_string takes over.
  auto [end, ec] = std::to_chars(required, required + sizeof required, minSpeed);
  std::string req = ec == std::errc() ? std::string(required, end) : std::to_string(minSpeed);
  char yours[32];
  // Rounds for display only: the check in OnTriggerEnter uses the unrounded speed.
  std::snprintf(yours, sizeof yours, "%.1f", static_cast<double>(speedKmh));
  return "Required Speed: " + req + "    Your Speed: " + yours;
}

void SpeedCheck::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tag::kVehicleBody)) return;
  GameplayController& controller = *GameplayController::Instance;
  GameObject* car = controller.selectedCar.get();
  const float speed = SpeedOf(car ? car->GetComponent<CarController>() : nullptr);
  // With minSpeed 60, a pass at 60.0 pays and one at 59.9 does not.
  if (speed >= minSpeed) {
    CoinBalance::Add(prefs(), bitCoinsReward);
    ShowMessage(RewardText(bitCoinsReward));
    controller.UpdateUI();
  } else {
    ShowMessage(TooSlowText(minSpeed, SpeedOf(engine().FindObjectOfType<CarController>())));
  }
}

void SpeedCheck::ShowMessage(const std::string& message) {
  GameObject& panel = *coinsRewardUI;
  if (Text* text = panel.transform().GetChild(0).gameObject().GetComponent<Text>())
    text->text = message;
  panel.SetActive(true);
  // A pass within the 1.5 s schedules another hide; the earlier one still runs.
  Invoke("removeRewardUI", 1.5f);
}

void SpeedCheck::removeRewardUI() {
  coinsRewardUI->SetActive(false);
}

}  // namespace kb::game
