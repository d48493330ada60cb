#pragma once
// The car chase's job starter: the offer panel while the car stands in its trigger, and the
// start of the chase: the car put at its place, a slow-motion intro that watches the fleeing
// car, then the fleeing car let loose and the 200 s countdown.

#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace kb::game {

class Timer;

class StartCarChaseLevel : public Behaviour {
  KB_BEHAVIOUR(StartCarChaseLevel)
  KB_INVOCABLE(StartCarChaseLevel, AnimationStart, StartAnim, LevelStart, RemoveBlackOut)

 public:
  /// Time scale of the intro (slow motion).
  static constexpr float kIntroTimeScale = 0.2f;
  /// The chase's countdown, timer units (200 s).
  static constexpr float kChaseTime = 12000.0f;

  Ref<GameObject> UI;
  Ref<Text> title;
  Ref<Text> description;
  Ref<Transform> playerPosition;
  Ref<GameObject> ChaseAnim;
  Ref<GameObject> intelligentCar;
  Ref<GameObject> blackout;
  Ref<Button> acceptButton;
  Ref<Timer> timer;
  Ref<GameObject> time;
  Ref<GameObject> mobileControls;
  Ref<GameObject> MainCamera;
  /// The other job starters, hidden while the chase runs (the fleeing car's catch shows
  /// them again); empty elements are skipped.
  std::vector<Ref<GameObject>> otherJobs;
  /// Runs the start sequence 0.5 s after the starter first runs, without the offer (a level
  /// that is a chase from its first second). A starter in the free map leaves it off, so
  /// that free drive begins with the car free to drive and the chase waits for the offer.
  bool startByItself = true;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void AnimationStart();
  void StartAnim();
  void LevelStart();
  void RemoveBlackOut();
};

}  // namespace kb::game
