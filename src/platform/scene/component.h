#pragma once
// A component sits on one scene object. Engine-side components (colliders, renderers,
// audio sources, UI widgets) hook the lifecycle calls below to register with their
// service; game behaviours derive from Behaviour instead.

#include <typeinfo>
#include <unordered_map>

#include "platform/scene/ref.h"

namespace kb {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
 public:
  ~Component() override = default;
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  /// Enabled flag (meaningful for behaviours, colliders, renderers, widgets).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool awoken() const { return awoken_; }

  // Lifecycle, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Name of the class for log lines.
  virtual const char* typeName() const { return "Component"; }

 protected:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
};

/// dynamic_cast<T*>(c), with whether each concrete class is a T remembered: a miss (the
/// common case when a scene's objects are searched for one kind) costs a table look-up
/// instead of a walk up the class tree with its name comparisons.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  thread_local std::unordered_map<const std::type_info*, bool> isA;
  const std::type_info* type = &typeid(*c);
  auto it = isA.find(type);
  if (it == isA.end()) it = isA.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
  return it->second ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace kb
