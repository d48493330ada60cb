#pragma once
// The drop-off stop: once the car has stood in the bay for 5 s the passenger gets out in a
// cutscene, the job pays 30000 coins and the reward panel shows for 2.5 s; then the job
// starters come back. The stop hides itself and the way-finding hint at the start of the
// cutscene; the rest runs on as delayed calls.

#include <vector>

#include "game/missions/ParkingStop.h"
#include "platform/ui/ui.h"

namespace kb::game {

class FinalParkingController : public ParkingStop {
  KB_BEHAVIOUR(FinalParkingController)
  KB_INVOCABLE(FinalParkingController, initAnimation, JobDone, removeBlackout, RemoveUI)

 public:
  /// The reward panel shown after the job.
  Ref<GameObject> coinsRewardUI;
  /// Where the car stands while the passenger gets out.
  Ref<Transform> playerDropPos;
  /// The hint that led to the destination; its panel (the text's parent) is hidden once
  /// the car has parked there. May be empty.
  Ref<Text> helpText;
  /// The job starters shown again when the job ends (the job's own too, so it can be
  /// taken again); empty elements are skipped.
  std::vector<Ref<GameObject>> otherJobs;

  void initAnimation();
  void JobDone();
  void removeBlackout();
  void RemoveUI();

 protected:
  const char* FirstStep() const override { return "initAnimation"; }
};

}  // namespace kb::game
