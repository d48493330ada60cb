#pragma once
// Keeps the driving scene's lights with the day/night choice ("SelectedMode") each time it
// changes, not only when the scene starts: the sky's hour, the lit windows and street
// lamps and the player's headlights (their emission textures), and the traffic's lamps.

#include <memory>

#include "content/world/night_switch.h"
#include "platform/packages/sky/sky_system.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb::content {

struct TrafficModels;

class NightLights : public Behaviour {
  KB_BEHAVIOUR(NightLights)

 public:
  /// The materials switched between their day and night emission textures.
  NightSwitch lights;
  Ref<SkySystem> sky;
  std::shared_ptr<TrafficModels> traffic;

  void Update() override;
  /// Whether the lights are at their night setting now.
  bool night() const { return applied_ == 1; }

 private:
  /// -1: nothing applied yet; 0 day; 1 night.
  int applied_ = -1;
};

}  // namespace kb::content
