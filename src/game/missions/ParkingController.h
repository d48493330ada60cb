#pragma once
// The pick-up stop: once the car has stood in the bay for 5 s the passenger boards in a
// cutscene, then the destination appears and the hint sends the player there.

#include "game/missions/ParkingStop.h"
#include "platform/ui/ui.h"

namespace kb::game {

class ParkingController : public ParkingStop {
  KB_BEHAVIOUR(ParkingController)
  KB_INVOCABLE(ParkingController, InitAnimation, InitDestination, removeBlackout)

 public:
  /// The destination with the drop-off stop; inactive until the passenger has boarded.
  Ref<GameObject> destPoint;
  /// The hint text; its parent object is the hint panel.
  Ref<Text> helpText;
  /// Where the car stands while the passenger boards.
  Ref<Transform> playerPickPos;
  /// The pick-up stop's object, made inactive once the passenger has boarded.
  Ref<GameObject> parkingObject;

  void InitAnimation();
  void InitDestination();
  void removeBlackout();

 protected:
  const char* FirstStep() const override { return "InitAnimation"; }
};

}  // namespace kb::game
