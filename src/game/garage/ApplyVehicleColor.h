#pragma once
// Goes with a car: when it starts, repaints every body in the scene with the stored paint
// colour. A colour never chosen (all three keys missing, read as -1) leaves the paint of
// the material asset.

#include "platform/scene/scene.h"

namespace kb::game {

class ApplyVehicleColor : public Behaviour {
  KB_BEHAVIOUR(ApplyVehicleColor)

 public:
  /// Materials whose name holds this are body paint (case-sensitive).
  static constexpr const char* kBodyMaterial = "Body";

  void Start() override;
};

}  // namespace kb::game
