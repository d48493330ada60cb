#pragma once
// The kit car's sounds from its gearbox and wheels: four looping sources on this object, in
// component order 0 engine, 1 skid, 2 rolling, 3 bump. All play while the car is
// controlled and stop when control passes away.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/scene.h"

namespace kb::game {

class car;
class GearBox;
class skidMarks;

class AudioControl : public Behaviour {
  KB_BEHAVIOUR(AudioControl)

 public:
  Ref<car> car1;
  Ref<GearBox> GB;
  std::vector<Ref<skidMarks>> SM;
  /// Rolling-sound pitch reached at 100 km/h.
  float maxPitch = 2.4f;
  float procentPitch = 0;
  std::vector<Ref<AudioSource>> aSources;
  bool skidPlay = false;
  bool oldConrolled = false;
  float maxEngineLevel = 0, maxSkidLevel = 0, maxRollLevel = 0;
  float EngineLevel = 0, SkidLevel = 0, RollLevel = 0, enginePitch = 0;

  void Start() override;
  void Update() override;
  float Procents(float value, float procents) const { return value / 100 * procents; }
  float ProcentOfValue(float firstValue, float secondValue) const {
    return static_cast<float>(static_cast<int>(firstValue / (secondValue / 100)));
  }
};

}  // namespace kb::game
