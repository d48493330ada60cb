/*
 * Gathers the starters of the three job kinds under one root, then writes lists of them into the
 * `otherJobs` fields. A starter's list leaves out the starter itself, while gates, drop-offs and
 * collision scripts get the full one. The lists are snapshots: a starter built after the call is
 * in none of them.
 */
#include "content/gameplay/job_starters.h"

#include <vector>

#include "game/missions/CheckPointScript.h"
#include "game/missions/CheckpointJobStarter.h"
#include "game/missions/CollisionScript.h"
#include "game/missions/FinalParkingController.h"
#include "game/missions/StartCarChaseLevel.h"
#include "game/missions/StartPickDropLevel.h"

namespace kb::content {

using namespace kb::game;

namespace {

template <class T>
std::vector<T*> Under(Transform& root) {
  return root.gameObject().GetComponentsInChildren<T>(true);
}

/// Every starter but `self`.
std::vector<Ref<GameObject>> Others(const std::vector<GameObject*>& all, const GameObject* self) {
  std::vector<Ref<GameObject>> out;
  for (GameObject* g : all)
    if (g != self) out.emplace_back(*g);
  // A null `self` matches no entry, which is how the full list is made.
  return out;
}

}  // namespace

void LinkJobStarters(Transform& freeRoot) {
  // Filled from all three kinds before the first list is handed out; otherwise the checkpoint
  // starters would miss the later kinds.
  std::vector<GameObject*> starters;
  for (auto* s : Under<CheckpointJobStarter>(freeRoot)) starters.push_back(&s->gameObject());
  for (auto* s : Under<StartPickDropLevel>(freeRoot)) starters.push_back(&s->gameObject());
  for (auto* s : Under<StartCarChaseLevel>(freeRoot)) starters.push_back(&s->gameObject());

  for (auto* s : Under<CheckpointJobStarter>(freeRoot))
    s->otherJobs = Others(starters, &s->gameObject());
  for (auto* s : Under<StartPickDropLevel>(freeRoot))
    s->otherJobs = Others(starters, &s->gameObject());
  for (auto* s : Under<StartCarChaseLevel>(freeRoot))
    s->otherJobs = Others(starters, &s->gameObject());

  // The ends of the jobs bring every starter back (the chase's own goes with its set).
  const std::vector<Ref<GameObject>> all = Others(starters, nullptr);
  for (auto* gate : Under<CheckPointScript>(freeRoot)) gate->otherJobs = all;
  for (auto* drop : Under<FinalParkingController>(freeRoot)) drop->otherJobs = all;
  for (auto* caught : Under<CollisionScript>(freeRoot)) caught->otherJobs = all;
}

}  // namespace kb::content
