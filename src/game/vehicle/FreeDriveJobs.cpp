/*
 * Searches the scene anew on each call for job starters and waiting parking bays, bringing four
 * unrelated starter types into one list. Only the name table is kept between calls, so a result
 * describes the moment it was asked for. The pointers handed out own nothing.
 */
#include "game/vehicle/FreeDriveJobs.h"

#include <algorithm>

#include "game/missions/FinalParkingController.h"
#include "game/missions/ParkingController.h"
#include "game/missions/StartCarChaseLevel.h"
#include "game/missions/StartPickDropLevel.h"
#include "game/missions/TimeLessCheckpointsLevel.h"
#include "game/missions/TimedCheckpointLevel.h"

namespace kb::game {

const std::vector<std::string>& FreeDriveJobs::Names() {
  // Starters repeats these names as literals and Known compares them exactly, so a renamed job
  // must be changed in both places.
  static const std::vector<std::string> names = {"checkpoints", "timed-checkpoints", "pick-drop",
                                                 "chase"};
  return names;
}

bool FreeDriveJobs::Known(const std::string& name) {
  const auto& n = Names();
  return std::find(n.begin(), n.end(), name) != n.end();
}

std::vector<FreeDriveJobs::Starter> FreeDriveJobs::Starters(const Engine& engine) {
  std::vector<Starter> out;
  auto add = [&out](Behaviour& b, const Ref<GameObject>& offer, const Ref<Button>& accept,
                    const char* name) {
    // Leaves out a starter that is disabled or lacks its panel or button, so an entry in the list
    // comes with both.
    if (!b.isActiveAndEnabled() || !offer || !accept) return;
    out.push_back({&b.gameObject(), offer.get(), accept.get(), name});
  };
  for (auto* s : engine.FindObjectsOfType<TimeLessCheckpointsLevel>())
    add(*s, s->UI, s->acceptButton, "checkpoints");
  for (auto* s : engine.FindObjectsOfType<TimedCheckpointLevel>())
    add(*s, s->UI, s->acceptButton, "timed-checkpoints");
  for (auto* s : engine.FindObjectsOfType<StartPickDropLevel>())
    add(*s, s->pickDropUI, s->acceptButton, "pick-drop");
  for (auto* s : engine.FindObjectsOfType<StartCarChaseLevel>())
    add(*s, s->UI, s->acceptButton, "chase");
  return out;
}

GameObject* FreeDriveJobs::WaitingBay(const Engine& engine) {
  // A ParkingController bay wins over a FinalParkingController one; within a type, the first
  // enabled one found is returned.
  for (auto* stop : engine.FindObjectsOfType<ParkingController>())
    if (stop->isActiveAndEnabled()) return &stop->gameObject();
  for (auto* stop : engine.FindObjectsOfType<FinalParkingController>())
    if (stop->isActiveAndEnabled()) return &stop->gameObject();
  return nullptr;
}

}  // namespace kb::game
