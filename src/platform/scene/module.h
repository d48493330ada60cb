#pragma once
// An engine service that takes part in the frame (physics, animation, rendering, UI,
// audio). Modules are called in the order they were added, at the frame's fixed points.

namespace kb {

class Component;
class GameObject;

class Module {
 public:
  virtual ~Module() = default;
  /// One physics step of `dt` seconds, after the behaviours' FixedUpdate.
  virtual void FixedStep(float dt) {}
  /// After the step: deliver gathered events (triggers, collisions).
  virtual void AfterFixedStep() {}
  /// After Update: animation and the IK pass.
  virtual void Animate(float dt) {}
  /// After LateUpdate: draw the frame (3D, UI, immediate GUI).
  virtual void Render() {}
  /// End of the frame, after deferred destroys.
  virtual void FrameEnd() {}
  /// A scene switch just happened (old objects destroyed, new ones about to be created).
  virtual void SceneSwitched() {}
};

}  // namespace kb
