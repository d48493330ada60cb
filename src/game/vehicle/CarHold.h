#pragma once
// Keeps the player's car standing while the game, not the player, has the scene: during a
// cutscene (the driving camera is off), while the on-screen driving controls are hidden
// (the car chase's intro) and while a panel that stops the drive is up (the objective,
// pause and result panels, the reward popups). The car gets no throttle or steering and
// stands on its brakes; the world and the time scale run on as they are.

#include <vector>

#include "platform/scene/scene.h"

namespace kb::game {

class CarHold : public Behaviour {
  KB_BEHAVIOUR(CarHold)

 public:
  /// The driving camera: a cutscene switches it off.
  Ref<GameObject> drivingCamera;
  /// The on-screen driving controls: hidden while the game drives the scene.
  Ref<GameObject> drivingControls;
  /// Panels that stop the drive while any of them is shown.
  std::vector<Ref<GameObject>> panels;

  /// Whether the car is to be held now.
  bool ShouldHold() const;

  /// Before each of the car's physics steps.
  void FixedUpdate() override;
};

}  // namespace kb::game
