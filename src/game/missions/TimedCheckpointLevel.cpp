/*
 * The countdown starts only as the blackout lifts, so none runs behind it.
 */
#include "game/missions/TimedCheckpointLevel.h"

#include "game/gameplay/Timer.h"

namespace kb::game {

void TimedCheckpointLevel::RemoveBlackOut() {
  blackout->SetActive(false);
  time->SetActive(true);
  timer->StartTimer(kTimeLimit);
}

}  // namespace kb::game
