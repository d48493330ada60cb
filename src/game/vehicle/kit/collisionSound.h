#pragma once
// On a car's body: the car's collisions, added up over short randomised windows, play a
// medium or a strong crash clip, louder for harder hits.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace kb::game {

class collisionSound : public Behaviour {
  KB_BEHAVIOUR(collisionSound)

 public:
  /// Its group "collisions" takes the crash sounds.
  AudioMixerPtr masterMixer;
  std::vector<AudioClipPtr> middleSound;
  std::vector<AudioClipPtr> greatSound;
  Ref<AudioSource> colAudio;
  /// Impact speed (m/s) above which a sound plays.
  float middleDamage = 20;
  /// Impact speed (m/s) above which the strong sound plays.
  float greatDamage = 100;
  /// Game time (s) of the current window.
  float lastTime = 0;
  /// Seconds.
  float interval = 0.1f;
  /// Relative jitter of the window start.
  float intervalRand = 0.4f;
  float impactSpeed = 0;
  /// Local frame.
  Vector3 sumImpactVelocity;
  Vector3 localImpactVelocity;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override { ProcessContact(collision); }
  void ProcessContact(const Collision& col);

 private:
  AudioClipPtr Pick(const std::vector<AudioClipPtr>& set);
};

}  // namespace kb::game
