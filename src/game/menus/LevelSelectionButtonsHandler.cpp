/*
 * Sets up the level screen and handles its buttons. Start resets the stored choice, picks one
 * layout, reads the level counts and then locks or unlocks each button by its position in the
 * layout. A level press stores its number, while Next and Back change the scene through
 * LoadingManager. The shared controllers are used without a null test, so they must exist before
 * this screen starts.
 */
#include "game/menus/LevelSelectionButtonsHandler.h"

#include "game/ads/DisplayAds.h"
#include "game/core/GameConstants.h"
#include "game/menus/LevelSelectionButton.h"
#include "game/menus/LoadingManager.h"
#include "game/menus/SoundAndMusicController.h"
#include "platform/prefs/prefs.h"

namespace kb::game {

void LevelSelectionButtonsHandler::Start() {
  LoadingManager::Instance->HideLoading();
  // Written at each start, so the read further down gives 10 whatever the TotalLevels field was
  // set to.
  prefs().SetInt(GameConstants::TotalLevels, 10);
  // Next without a choice starts the first level.
  prefs().SetInt(GameConstants::SelectedLevel, 0);
  // The layouts are hidden before the index is checked, so a bad index leaves none of them
  // showing.
  for (auto& layout : LevelButtonStyleParents)
    if (layout) layout->SetActive(false);
  if (SelectedLevelButtonStyle < 0 ||
      SelectedLevelButtonStyle >= static_cast<int>(LevelButtonStyleParents.size())) {
    log::Error("LevelSelectionButtonsHandler: button layout " +
               std::to_string(SelectedLevelButtonStyle) + " does not exist (there are " +
               std::to_string(LevelButtonStyleParents.size()) + ")");
    return;
  }
  LevelButtonsParent = LevelButtonStyleParents[SelectedLevelButtonStyle];
  LevelButtonsParent->SetActive(true);

  TotalLevels = prefs().GetInt(GameConstants::TotalLevels, 10);
  UnlockedLevelsCount = prefs().GetInt(GameConstants::UnlockedLevels, 0);
  // On a first run the count is missing and reads as 0; storing 1 opens the first level.
  if (UnlockedLevelsCount == 0) {
    UnlockedLevelsCount = 1;
    prefs().SetInt(GameConstants::UnlockedLevels, 1);
  }

  Transform& parent = LevelButtonsParent->transform();
  if (parent.childCount() != TotalLevels)
    log::Error("LevelSelectionButtonsHandler: the layout '" + LevelButtonsParent->name() +
               "' has " + std::to_string(parent.childCount()) + " buttons for " +
               std::to_string(TotalLevels) +
               " levels; the buttons past either count are left as they are");
  // Sized by the number of levels, not of children, so a level without a button keeps a null slot.
  // With 8 children and 10 levels, slots 8 and 9 stay null and the loop below skips them.
  LevelButtons.assign(TotalLevels > 0 ? TotalLevels : 0, Ref<GameObject>());
  for (int i = 0; i < parent.childCount() && i < TotalLevels; ++i)
    LevelButtons[i] = Ref<GameObject>(parent.GetChild(i).gameObject());

  for (int j = 0; j < TotalLevels; ++j) {
    if (!LevelButtons[j]) continue;
    auto* button = LevelButtons[j]->GetComponent<LevelSelectionButton>();
    if (!button) continue;
    // With 3 unlocked levels, indices 0, 1 and 2 are opened and those from 3 on are locked.
    if (j < UnlockedLevelsCount)
      button->UnlockButton();
    else
      button->LockButton();
  }
}

void LevelSelectionButtonsHandler::LevelDidSelected(int no) {
  SoundAndMusicController::Instance->PlayButtonPressedSound();
  prefs().SetInt(GameConstants::SelectedLevel, no);
}

void LevelSelectionButtonsHandler::NextButtonPressed() {
  SoundAndMusicController::Instance->PlayButtonPressedSound();
  LoadingManager::Instance->LoadScene(GameConstants::Gameplay);
  DisplayAds::Instance->ShowInterstitial();
}

void LevelSelectionButtonsHandler::BackButtonPress() {
  SoundAndMusicController::Instance->PlayButtonPressedSound();
  LoadingManager::Instance->LoadScene(GameConstants::MainMenu);
}

}  // namespace kb::game
