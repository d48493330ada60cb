#pragma once
// The day/night choice panel; the class sits on the panel itself. The choice is stored
// under "SelectedMode" (0 day, anything else night) for the driving scene.

#include "platform/scene/scene.h"

namespace kb::game {

class ModeSelection : public Behaviour {
  KB_BEHAVIOUR(ModeSelection)
  KB_INVOCABLE(ModeSelection, ModeButtonPressed, NextButtonPressed, BackButtonPressed)

 public:
  /// Opens the panel.
  void ModeButtonPressed();
  /// Stores the choice.
  void ModeSelected(int modeNo);
  /// Closes the panel; nothing loads and the choice stays.
  void NextButtonPressed();
  /// Closes the panel; the choice stays.
  void BackButtonPressed();
};

}  // namespace kb::game
