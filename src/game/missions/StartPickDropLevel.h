#pragma once
// The pick-and-drop job's starter in the free map: offers the job while the car stands in
// it; accepting hides the other starters, opens the job and, behind a 1 s blackout, sends
// the player to the pick-up point.

#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace kb::game {

class StartPickDropLevel : public Behaviour {
  KB_BEHAVIOUR(StartPickDropLevel)
  KB_INVOCABLE(StartPickDropLevel, RemoveBlackOut)

 public:
  /// The offer panel.
  Ref<GameObject> pickDropUI;
  Ref<Text> title;
  Ref<Text> description;
  /// The job's content (the pick-up stop and what follows); inactive until accepted.
  Ref<GameObject> levelObject;
  Ref<GameObject> blackout;
  Ref<Button> acceptButton;
  /// The other job starters, hidden while this job runs; empty elements are skipped.
  std::vector<Ref<GameObject>> otherJobs;
  /// The hint text; its parent object is the hint panel.
  Ref<Text> helpText;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// Accepts the job; the accept button's listener while the car stands in the starter.
  void LevelStart();
  void RemoveBlackOut();
};

}  // namespace kb::game
