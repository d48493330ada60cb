/*
 * Switches both stops on, remakes a missing "MapPoint" child through the callback, then hides the
 * destination on each enable.
 */
#include "content/gameplay/pick_drop_reset.h"

namespace kb::content {

void PickDropReset::OnEnable() {
  for (const Ref<GameObject>& stop : {pickupStop, dropoffStop}) {
    if (!stop) continue;
    stop->SetActive(true);
    if (remakeMarker && !stop->transform().Find("MapPoint")) remakeMarker(*stop);
  }
  if (destination) destination->SetActive(false);
}

}  // namespace kb::content
