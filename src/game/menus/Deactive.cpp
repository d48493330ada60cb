/*
 * Switches its own object off on request; turning it on again is left to other code.
 */
#include "game/menus/Deactive.h"

namespace kb::game {

void Deactive::Deactivate() {
  gameObject().SetActive(false);
}

}  // namespace kb::game
