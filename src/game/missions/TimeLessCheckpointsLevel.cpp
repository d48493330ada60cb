/*
 * Ends the blackout; unlike the timed run, nothing else starts here.
 */
#include "game/missions/TimeLessCheckpointsLevel.h"

namespace kb::game {

void TimeLessCheckpointsLevel::RemoveBlackOut() {
  blackout->SetActive(false);
}

}  // namespace kb::game
