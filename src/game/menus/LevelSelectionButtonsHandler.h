#pragma once
// The career level selection screen: builds its level buttons from the number of levels
// and of unlocked levels, stores the chosen level and starts the driving scene.

#include <vector>

#include "platform/scene/scene.h"

namespace kb::game {

class LevelSelectionButtonsHandler : public Behaviour {
  KB_BEHAVIOUR(LevelSelectionButtonsHandler)
  KB_INVOCABLE(LevelSelectionButtonsHandler, NextButtonPressed, BackButtonPress)

 public:
  /// Alternative layouts of the level buttons; each layout's children are its buttons.
  std::vector<Ref<GameObject>> LevelButtonStyleParents;
  /// Index into LevelButtonStyleParents of the layout to show.
  int SelectedLevelButtonStyle = 0;
  /// The layout shown; set when the screen starts.
  Ref<GameObject> LevelButtonsParent;
  /// The level buttons in order, filled when the screen starts.
  std::vector<Ref<GameObject>> LevelButtons;
  /// Number of levels (and of buttons).
  int TotalLevels = 10;
  /// Number of unlocked levels, at least 1 after start.
  int UnlockedLevelsCount = 0;

  /// Hides the loading screen and builds the buttons: the first UnlockedLevels open, the
  /// rest locked.
  void Start() override;

  /// Stores the chosen level (0-based).
  void LevelDidSelected(int no);
  /// Starts the driving scene, with an interstitial advert.
  void NextButtonPressed();
  /// Back to the main menu.
  void BackButtonPress();
};

}  // namespace kb::game
