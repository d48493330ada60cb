#pragma once
// The kit car's simulated gearbox: the speed, a gear that climbs through speed bands, an
// engine pitch that rises across each band and sinks during a gear change, and the
// dashboard's speedometer and rev-counter needles.

#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class car;

class GearBox : public Behaviour {
  KB_BEHAVIOUR(GearBox)

 public:
  Ref<car> car1;
  Ref<GameObject> pointerSpeed;
  Ref<GameObject> pointerRPM;
  /// Highest engine pitch.
  float maxPitch = 2.4f;
  /// Gear bands, ascending km/h: gear i spans totalSteps[i] to totalSteps[i + 1]. At least
  /// two entries; above the last entry the car stays in the top band.
  std::vector<float> totalSteps;
  /// Engine pitch, 1..maxPitch.
  float currentPitch = 1;
  /// Pitch per percent of a band.
  float procentPitch = 0;
  /// Seconds spent in the current gear change.
  float timeToShift = 0;
  /// km/h.
  float speed = 0;
  bool shiftinGear = false;
  int currentGear = 1;
  Quaternion pointRot;

  void Update() override;
  void FixedUpdate() override;
  void Transmission();
  float Procents(float value, float procents) const { return value / 100 * procents; }
  float ProcentOfValue(float firstValue, float secondValue) const {
    return static_cast<float>(static_cast<int>(firstValue / (secondValue / 100)));
  }
};

}  // namespace kb::game
