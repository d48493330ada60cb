#pragma once
// What the two checkpoint-run starters of the free map share: the offer panel while the
// car stands in the starter, and the start of the run behind a blackout.

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace kb::game {

class CheckpointJobStarter : public Behaviour {
 public:
  Ref<GameObject> UI;
  Ref<Text> title;
  Ref<Text> description;
  Ref<Transform> playerPosition;
  Ref<GameObject> levelObject;
  Ref<GameObject> blackout;
  Ref<Button> acceptButton;
  Ref<GameObject> checkpointSlot;
  std::vector<Ref<GameObject>> otherJobs;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// Starts the job; the accept button's listener while the car stands in the starter.
  void LevelStart();

 protected:
  /// Shows the chain's first gate and hides the others.
  void ResetChain();
  /// The offer's description.
  virtual const char* Description() const = 0;
};

}  // namespace kb::game
