#include "content/gameplay/NightLights.h"

#include "content/traffic/traffic_models.h"
#include "game/core/GameConstants.h"
#include "platform/prefs/prefs.h"

namespace kb::content {

namespace {
/// The hours the driving scene shows for day and for night.
constexpr float kDayHour = 13.0f, kNightHour = 20.0f;
}  // namespace

void NightLights::Update() {
  const int atNight = prefs().GetInt(game::GameConstants::SelectedMode, 0) != 0 ? 1 : 0;
  if (atNight == applied_) return;
  const bool first = applied_ < 0;
  applied_ = atNight;
  lights.Apply(atNight != 0);
  if (traffic) traffic->SetLampsLit(atNight != 0);
  // The scene set the hour for the choice it started with; a later change moves the sky too.
  if (sky && !first) sky->SetHour(atNight ? kNightHour : kDayHour);
}

}  // namespace kb::content
