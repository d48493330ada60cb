#pragma once
// Plays an AnimationClip on the objects under this one, in scaled game time, after
// Update (with the rest of the animation). A play that reaches the clip's end poses the
// last frame, stops and calls onEnd; a looping play starts over instead and never ends.
// Deactivating or disabling the player stops it without calling onEnd.

#include <functional>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/scene/component.h"

namespace kb {

class AnimSystem;

class ClipPlayer : public Component {
 public:
  ~ClipPlayer() override;
  const char* typeName() const override { return "ClipPlayer"; }

  AnimationClipPtr clip;
  bool loop = false;
  /// Starts the clip each time the player becomes active and enabled.
  bool playOnEnable = false;
  /// Playback rate, 0 or more.
  float speed = 1.0f;
  /// Called when a play reaches the end (not for loops, not on Stop).
  std::function<void()> onEnd;

  /// Plays `clip` from its start (restarting it if it plays). Without a clip: one error line.
  void Play();
  void Play(AnimationClipPtr c) {
    clip = std::move(c);
    Play();
  }
  /// Stops where it is; the objects keep their pose.
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip.
  float time() const { return time_; }

  /// Advances a play by `dt` seconds (× speed). The animation service calls it.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimSystem;
  void Bind();
  void Pose(float t);
  /// Active keys with lo < time <= hi (lo < 0 takes keys at 0 too).
  void FireActive(float lo, float hi);

  std::vector<Ref<Transform>> targets_;  // one per track of the bound clip
  AnimationClip* bound_ = nullptr;
  bool playing_ = false;
  float time_ = 0;
  AnimSystem* system_ = nullptr;
};

}  // namespace kb
