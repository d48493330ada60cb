/*
 * Collisions only add to sumImpactVelocity, and Update alone decides what is heard. When a window
 * ends, Update hands the sum to localImpactVelocity for that single frame and clears it; in other
 * frames the speed is zero, so a window starts at most one clip. Update does nothing until Start
 * has made the audio source.
 */
#include "game/vehicle/kit/collisionSound.h"

namespace kb::game {

AudioClipPtr collisionSound::Pick(const std::vector<AudioClipPtr>& set) {
  if (set.empty()) {
    log::ErrorOnce("collisionSound.clips",
                   "collisionSound: no crash clips on " + gameObject().name());
    return nullptr;
  }
  return set[random().Range(0, static_cast<int>(set.size()))];
}

void collisionSound::Start() {
  auto& src = gameObject().AddComponent<AudioSource>();
  colAudio = Ref<AudioSource>(src);
  src.setLoop(false);
  src.setClip(Pick(middleSound));
  src.setVolume(1);
  src.setSpatialBlend(0.8f);
}

void collisionSound::ProcessContact(const Collision& col) {
  Rigidbody* own = gameObject().GetComponent<Rigidbody>();
  Vector3 r;
  for (const ContactPoint& c : col.contacts) {
    Rigidbody* other = c.otherCollider ? c.otherCollider->attachedRigidbody() : nullptr;
    // The null test keeps contacts with colliders that have no rigid body, even when this object
    // has none either.
    if (other && other == own) continue;
    if (c.otherCollider && c.otherCollider->shape() == Collider::Shape::Wheel) continue;
    if (c.thisCollider && c.thisCollider->shape() == Collider::Shape::Wheel) continue;
    r = r + col.relativeVelocity;
    sumImpactVelocity = sumImpactVelocity + transform().InverseTransformDirection(r);
  }
}

void collisionSound::Update() {
  if (!colAudio) return;
  if (masterMixer) {
    auto groups = masterMixer->FindMatchingGroups("collisions");
    if (!groups.empty()) colAudio->setOutputAudioMixerGroup(groups.front());
  }
  const float now = time().time();
  if (now - lastTime >= interval) {
    localImpactVelocity = sumImpactVelocity;
    sumImpactVelocity = Vector3{};
    // The jitter moves the start, not the length: with 0.1 s and 0.4 the next window ends 0.06 to
    // 0.14 s from now.
    lastTime = now + interval * random().Range(-intervalRand, intervalRand);
  } else {
    localImpactVelocity = Vector3{};
  }
  impactSpeed = localImpactVelocity.magnitude();
  AudioClipPtr clip;
  if (middleDamage < impactSpeed && impactSpeed < greatDamage) {
    // With the default limits a speed of 60 gives 40 / 80 + 0.4 = 0.9.
    colAudio->setVolume((impactSpeed - middleDamage) / (greatDamage - middleDamage) + 0.4f);
    clip = Pick(middleSound);
  } else if (impactSpeed > greatDamage) {
    colAudio->setVolume(1);
    clip = Pick(greatSound);
  } else {
    return;
  }
  if (!clip) return;
  colAudio->setClip(clip);
  colAudio->Play();
}

}  // namespace kb::game
