#pragma once
// A scene object: name, tag, layer, active flag, transform and ordered components.

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/required.h"
#include "platform/scene/transform.h"

namespace kb {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  /// Bumped whenever any object changes tag (the lookups by tag keep lists per tag).
  static uint64_t tagsVersion();
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l);
  /// Bumped whenever any object changes layer (physics keeps which layers hold colliders).
  static uint64_t layersVersion();

  bool activeSelf() const { return activeSelf_; }
  /// Active together with all its ancestors (and part of the running scene).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }

  /// Adds a component. It is created (Awake) at once if the object is active in the
  /// hierarchy, otherwise at the object's first activation.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  /// The component of type T when the object must have one: a handle to it, or an empty
  /// handle after one error line per calling site (the caller then skips what needs it).
  template <class T>
  Ref<T> Require(std::source_location where = std::source_location::current()) const {
    T* t = GetComponent<T>();
    if (!t)
      ReportMissingRequired("'" + name_ + "'", "it has no " + ComponentTypeName(typeid(T)), where);
    return Ref<T>(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// First component of type T on this object or its descendants (depth first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  GameObject* parentObject() const;

  /// Still being built (a template copy or a loading scene): not yet part of the world.
  bool pending() const { return pending_; }
  bool survivesSceneLoads() const { return dontDestroyOnLoad_; }
  /// Load generation of the scene this object belongs to.
  int sceneHandle() const { return sceneHandle_; }

 private:
  friend class Engine;
  friend class ObjectRegistry;
  friend class Transform;
  friend class Component;
  void attach(std::shared_ptr<Component> c);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (auto& c : components_)
        if (!c->destroyed())
          if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children())
      ch->gameObject().collectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pending_ = false;
  bool dontDestroyOnLoad_ = false;
  bool destroyQueued_ = false;
  int sceneHandle_ = 0;
  int slot_ = -1;  // index in the engine's object list
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace kb
