/*
 * The system and its components point at each other: the lists hold plain pointers, and each
 * component's system_ points back. Register and Unregister change both sides together, so a listed
 * pointer stays valid as long as components unregister before they die.
 */
#include "platform/anim/anim_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/engine.h"

namespace kb {

AnimSystem::AnimSystem(Engine& engine) : engine_(engine) {}

// Clearing the back pointers stops components that outlive the system from unregistering with a
// dead object. The engine must still exist here.
AnimSystem::~AnimSystem() {
  for (Animator* a : animators_) a->system_ = nullptr;
  for (ClipPlayer* p : players_) p->system_ = nullptr;
  engine_.RemoveModule(this);
  if (engine_.services().anim == this) engine_.services().anim = nullptr;
}

void AnimSystem::Register(Animator& a) {
  // A second call must not list the component twice, or it would advance twice a frame.
  if (a.system_ == this) return;
  animators_.push_back(&a);
  a.system_ = this;
}

void AnimSystem::Unregister(Animator& a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
  a.system_ = nullptr;
}

void AnimSystem::Register(ClipPlayer& p) {
  if (p.system_ == this) return;
  players_.push_back(&p);
  p.system_ = this;
}

void AnimSystem::Unregister(ClipPlayer& p) {
  players_.erase(std::remove(players_.begin(), players_.end(), &p), players_.end());
  p.system_ = nullptr;
}

void AnimSystem::Animate(float dt) {
  // Handles, because a clip's end or an IK call may destroy or create components.
  std::vector<Ref<ClipPlayer>> players(players_.begin(), players_.end());
  for (auto& r : players)
    if (ClipPlayer* p = r.get(); p && p->isActiveAndEnabled() && p->isPlaying()) p->Advance(dt);
  // Copied only after the players have run, so an animator registered by a clip's step is still
  // evaluated this frame.
  std::vector<Ref<Animator>> animators(animators_.begin(), animators_.end());
  for (auto& r : animators)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->Evaluate(dt);
}

}  // namespace kb
