#pragma once
// The player's car's own sounds, on the car's root next to its CarController: an engine
// whose pitch follows the engine speed and whose volume follows the accelerator, dipping
// while a gear changes; a tyre squeal that grows with the wheels' slip; a rolling noise that
// follows the speed. The crash sounds come from the collisionSound beside it. Everything
// plays through `mixer`, whose master group is muted while the player's "Sound" switch is
// off.

#include "platform/audio/audio.h"
#include "platform/scene/scene.h"

namespace kb {
class CarController;
}

namespace kb::game {

class CarSound : public Behaviour {
  KB_BEHAVIOUR(CarSound)

 public:
  /// Looping sources on the car (scene data).
  Ref<AudioSource> engine, skid, rolling;
  /// The mixer all the car's sources play through (the sound switch mutes its master).
  AudioMixerPtr mixer;

  /// Engine pitch at idle and at the rev limit.
  float idlePitch = 0.5f;
  float redlinePitch = 1.2f;
  /// Engine volume at idle with the accelerator up, and flat out at the rev limit.
  float idleVolume = 0.35f;
  float fullVolume = 0.9f;
  /// Share of the engine's volume left while a gear changes.
  float shiftDip = 0.5f;
  /// Slip speed of a tyre over the road (m/s) at which it starts to squeal, and at which
  /// the squeal is loudest.
  float squealFrom = 2.5f;
  float squealFull = 8.0f;
  /// Speed (km/h) at which the rolling noise is loudest.
  float rollingFullAt = 90;
  /// Seconds the engine sound takes to follow the engine (smoothing).
  float response = 0.08f;

  /// How hard the tyres squeal this frame, 0 (silent) to 1.
  float squeal() const { return squeal_; }

  void Start() override;
  void Update() override;

 private:
  Ref<CarController> car_;
  float pitch_ = 0;
  float volume_ = 0;
  float squeal_ = 0;
};

}  // namespace kb::game
