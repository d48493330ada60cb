#pragma once
// The driving screen's speedometer: the player's car's speed in whole km/h, every frame.

#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace kb::content {

class Speedometer : public Behaviour {
  KB_BEHAVIOUR(Speedometer)

 public:
  /// Receives the speed, a whole number.
  Ref<Text> reading;

  void Update() override;

  /// "57": km/h rounded to the nearest whole one, never below 0.
  static std::string Reading(float kmh);
};

}  // namespace kb::content
