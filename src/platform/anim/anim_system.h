#pragma once
// The animation service: each frame, after Update, it advances every active clip player
// (cutscenes) and then evaluates every active animator (poses and the IK pass).
//
//   kb::AnimSystem anim(engine);   // declared after the engine, so it goes first
//   engine.services().anim = &anim;
//   engine.AddModule(&anim);

#include <cstddef>
#include <vector>

#include "platform/scene/module.h"

namespace kb {

class Engine;
class Animator;
class ClipPlayer;

class AnimSystem : public Module {
 public:
  explicit AnimSystem(Engine& engine);
  ~AnimSystem() override;
  AnimSystem(const AnimSystem&) = delete;
  AnimSystem& operator=(const AnimSystem&) = delete;

  /// `dt` is the frame's scaled time.
  void Animate(float dt) override;

  size_t animatorCount() const { return animators_.size(); }
  size_t playerCount() const { return players_.size(); }

 private:
  friend class Animator;
  friend class ClipPlayer;
  void Register(Animator& a);
  void Unregister(Animator& a);
  void Register(ClipPlayer& p);
  void Unregister(ClipPlayer& p);

  Engine& engine_;
  std::vector<Animator*> animators_;
  std::vector<ClipPlayer*> players_;
};

}  // namespace kb
