/*
 * Plays one clip by moving, turning and switching the objects its tracks name. Play binds each
 * track to an object and applies time 0; after that Advance moves the clock, first firing the
 * active keys passed on the way and then posing the bound objects. Activation calls can run other
 * code that stops or destroys the player, so each firing is followed by a check before anything
 * else is touched.
 */
#include "platform/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/runtime/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace kb {

ClipPlayer::~ClipPlayer() {
  if (system_) system_->Unregister(*this);
}

void ClipPlayer::Awake() {
  if (!system_)
    if (AnimSystem* s = engine().services().anim) s->Register(*this);
}

void ClipPlayer::OnEnable() {
  if (playOnEnable && clip) Play();
}

void ClipPlayer::OnDisable() {
  playing_ = false;
}

void ClipPlayer::OnDestroy() {
  playing_ = false;
  if (system_) system_->Unregister(*this);
}

void ClipPlayer::Bind() {
  targets_.clear();
  bound_ = clip.get();
  if (!clip) return;
  for (auto& track : clip->tracks()) {
    // An empty path means the player's own object.
    Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t)
      log::ErrorOnce("clip-path:" + gameObject().name() + ":" + clip->name() + ":" + track.path,
                     "clip '" + clip->name() + "' on '" + gameObject().name() + "' animates '" +
                         track.path + "', which is not below it");
    // A missing object is stored as null so that targets_ keeps the same indices as the clip's
    // tracks; Pose and FireActive skip it.
    targets_.emplace_back(t);
  }
}

void ClipPlayer::Play() {
  if (!clip) {
    log::ErrorOnce("clip-none:" + gameObject().name(),
                   "clip player on '" + gameObject().name() + "' was told to play but has no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    log::WarningOnce("clip-inactive:" + gameObject().name(),
                     "clip player on '" + gameObject().name() +
                         "' cannot play while its object is inactive or it is disabled");
    return;
  }
  Bind();
  playing_ = true;
  time_ = 0;
  // Watches for this player being destroyed inside an activation call.
  Ref<ClipPlayer> self(this);
  FireActive(-1.0f, 0.0f);
  if (!self || !playing_) return;
  Pose(0);
}

void ClipPlayer::Stop() {
  playing_ = false;
}

void ClipPlayer::Pose(float t) {
  if (!clip) return;
  auto& tracks = clip->tracks();
  for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
    Transform* tr = targets_[i].get();
    if (!tr) continue;
    if (!tracks[i].position.empty())
      tr->setLocalPosition(AnimationClip::SamplePosition(tracks[i], t));
    if (!tracks[i].rotation.empty())
      tr->setLocalRotation(AnimationClip::SampleRotation(tracks[i], t));
  }
}

void ClipPlayer::FireActive(float lo, float hi) {
  if (!clip) return;
  auto& tracks = clip->tracks();
  for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
    Transform* tr = targets_[i].get();
    if (!tr) continue;
    // The last key passed in this stretch decides the flag.
    const AnimationClip::Key<bool>* last = nullptr;
    for (auto& k : tracks[i].active)
      if ((lo < 0 ? k.time >= 0 : k.time > lo) && k.time <= hi) last = &k;
    if (last && tr->gameObject().activeSelf() != last->value) {
      tr->gameObject().SetActive(last->value);
      if (destroyed() || !playing_) return;  // the play ended inside an activation call
    }
  }
}

void ClipPlayer::Advance(float dt) {
  if (!playing_ || !clip) return;
  if (bound_ != clip.get()) Bind();  // the clip was swapped while playing
  // A negative or non-finite speed counts as 0, so the clock can stand still but never run
  // backward.
  float step = std::max(dt, 0.0f) * std::max(std::isfinite(speed) ? speed : 0.0f, 0.0f);
  const float len = clip->length();
  Ref<ClipPlayer> self(this);
  float prev = time_;
  float now = prev + step;
  if (now < len) {
    time_ = now;
    FireActive(prev, now);
    if (self && playing_) Pose(now);
    return;
  }
  if (loop && len > 0) {
    FireActive(prev, len);
    if (!self || !playing_) return;
    // With a length of 2 and now at 5, wrapped is 1: the rest of the old round fires, then the
    // keys from 0 to 1. Whole rounds skipped by a long step are not replayed.
    float wrapped = std::fmod(now - len, len);
    FireActive(-1.0f, wrapped);
    if (!self || !playing_) return;
    time_ = wrapped;
    Pose(wrapped);
    return;
  }
  // The end.
  time_ = len;
  FireActive(prev, len);
  if (!self || !playing_) return;
  Pose(len);
  // Cleared before onEnd, so that a listener calling Play starts a new play that stays running.
  playing_ = false;
  if (onEnd) {
    auto call = onEnd;  // the listener may replace itself
    engine().Guard(this, "onEnd", call);
  }
}

}  // namespace kb
