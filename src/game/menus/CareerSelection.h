#pragma once
// The career / free drive choice panel; the class sits on the panel itself. The choice is
// stored under "isFreeMode" (0 career, 1 free drive).

#include "platform/scene/scene.h"

namespace kb::game {

class CareerSelection : public Behaviour {
  KB_BEHAVIOUR(CareerSelection)
  KB_INVOCABLE(CareerSelection, CareerButtonPressed, BackPressed)

 public:
  /// Opens the panel.
  void CareerButtonPressed();
  /// Stores the choice.
  void CareerSelected(int modeNo);
  /// Closes the panel.
  void BackPressed();
};

}  // namespace kb::game
