#pragma once
// On the car the player chases: a hit by the player's car body stops it on its route and
// hands it to physics; a second later the chase is won (reward, then the pause panel in
// free drive or the level-complete panel in a career level).

#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class Timer;

class CollisionScript : public Behaviour {
  KB_BEHAVIOUR(CollisionScript)
  KB_INVOCABLE(CollisionScript, JobDone, RemoveUI)

 public:
  /// Mass of the caught car's body, kg.
  static constexpr float kCaughtMass = 900.0f;

  Ref<GameObject> rewardUI;
  /// The time slot of the gameplay screen.
  Ref<GameObject> time;
  Ref<Timer> timer;
  /// Job starters shown again when the chase ends (empty elements are skipped).
  std::vector<Ref<GameObject>> otherJobs;

  void OnCollisionEnter(const Collision& collision) override;
  void JobDone();
  void RemoveUI();
};

}  // namespace kb::game
