#pragma once
// What the pick-up and the drop-off stops share: a bay the car must stay inside for 5 s
// while a progress ring fills. Any collider entering restarts the count, any collider
// leaving cancels it; a full ring covers the screen and runs the stop's own sequence.

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class ParkingStop : public Behaviour {
  KB_BEHAVIOUR(ParkingStop)

 public:
  /// The progress ring; carries a UI image whose fill amount shows the progress.
  Ref<GameObject> Parking;
  /// The full-screen black overlay.
  Ref<GameObject> blackout;
  /// The gameplay HUD, hidden during the cutscene.
  Ref<GameObject> gameplayUI;
  /// The stop's cutscene (its own camera and animation).
  Ref<GameObject> AnimationObject;
  /// The driving camera, off during the cutscene.
  Ref<GameObject> MainCamera;

  /// Progress, 0..maxValue.
  float value = 0;
  /// True while the car is inside and the count runs.
  bool TimeStarted = false;
  /// Seconds counted inside the stop.
  float TimeValue = 0;
  /// Progress at which the parking is complete.
  float maxValue = 1;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Fills the ring from the time counted inside; starts the sequence once it is full.
  void ParkingCheck();
  void StartTimer();
  void ResetTimer();

 protected:
  /// The delayed call that opens the stop's sequence, 0.3 s after the ring is full.
  virtual const char* FirstStep() const = 0;
  /// Stops the player's car and puts it where the cutscene wants it.
  void PlaceCar(const Transform& where);
};

}  // namespace kb::game
