/*
 * Switches two panels so that opening one closes the other. Each button first closes the other
 * panel and clears its flag, then flips its own panel and flag together.
 */
#include "game/menus/CustomMainMenuButtons.h"

namespace kb::game {

void CustomMainMenuButtons::Awake() {
  Instance = Ref<CustomMainMenuButtons>(*this);
}

void CustomMainMenuButtons::Start() {
  colorScreen->SetActive(false);
  WheelScreen->SetActive(false);
  Invoke("DisablePaint", 0.01f);
}

void CustomMainMenuButtons::DisablePaint() {
  colorScreen->SetActive(false);
}

void CustomMainMenuButtons::DisableMenu() {
  // The flags are cleared along with the panels, so the next press opens a panel instead of
  // spending itself on closing a hidden one.
  paintval = false;
  wheelVal = false;
  colorScreen->SetActive(false);
  WheelScreen->SetActive(false);
}

void CustomMainMenuButtons::PaintButtonPressed() {
  WheelScreen->SetActive(false);
  wheelVal = false;
  colorScreen->SetActive(!paintval);
  paintval = !paintval;
}

void CustomMainMenuButtons::WheelButtonPressed() {
  colorScreen->SetActive(false);
  paintval = false;
  WheelScreen->SetActive(!wheelVal);
  wheelVal = !wheelVal;
}

}  // namespace kb::game
