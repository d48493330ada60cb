/*
 * Update flips a flag on each press of H, and OnGUI draws the box only while that flag is clear.
 */
#include "game/vehicle/kit/help.h"

#include "platform/input/input_state.h"
#include "platform/ui/gui.h"

namespace kb::game {

void help::Update() {
  if (input().GetKeyDown("H")) hide = !hide;
}

void help::OnGUI() {
  if (hide) return;
  Gui::Box(UiRect(0, 0, 300, 80),
           "Press 'C' to switch cameras \nPress 'H' to hide help\nfor driving switch button "
           "'controlled' \n on the car script ");
}

}  // namespace kb::game
