#pragma once
// On the pick-and-drop job's content: each time the job is accepted, its bays are set back
// to the start (the pick-up stop open with its map marker, the destination hidden with its
// stop open and its marker back), so that a job taken again after it ended can be done.

#include <functional>

#include "platform/scene/scene.h"

namespace kb::content {

class PickDropReset : public Behaviour {
  KB_BEHAVIOUR(PickDropReset)

 public:
  Ref<GameObject> pickupStop;
  /// Holds the drop-off stop; hidden until the passenger has boarded.
  Ref<GameObject> destination;
  Ref<GameObject> dropoffStop;
  /// Makes a bay's map marker again (the stops destroy theirs when the car parks).
  std::function<void(GameObject& bay)> remakeMarker;

  void OnEnable() override;
};

}  // namespace kb::content
