#pragma once
// The live scene objects and behaviours in creation order, and the lookups over them.
// Destroyed entries leave empty slots that every loop skips; the lists are squeezed
// once the holes make up a good share of them. What is destroyed during a frame is kept
// alive until the frame ends, so that calls still on the stack may finish.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace kb {

class ObjectRegistry {
 public:
  ObjectRegistry() = default;
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  void Add(std::shared_ptr<GameObject> obj);
  void AddBehaviour(Behaviour& b);
  /// Empties the behaviour's slot; loops over behaviours skip it from now on.
  void RemoveBehaviour(Behaviour& b);
  /// Takes the object out of the list; it is freed when the frame ends.
  void Remove(GameObject& obj);
  /// Keeps a removed component alive until the frame ends.
  void Bury(std::shared_ptr<Object> obj) { graveyard_.push_back(std::move(obj)); }
  /// Frees what was removed during the frame.
  void FreeRemoved() { graveyard_.clear(); }
  /// Squeezes out empty slots (at once when forced; otherwise when there are many).
  void Compact(bool force = false);
  /// Marks everything destroyed and drops it, without any game calls.
  void DropAll();

  /// Live slots may be null: destroyed since the last squeeze.
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  /// A component came or went (objects coming and going are seen here already).
  void ComponentsChanged() { ++structure_; }
  /// Every component that is a T, live or not, in object creation order then component
  /// order: the lookups by type filter this list instead of walking every object. Kept until
  /// an object or component comes or goes.
  template <class T>
  const std::vector<Component*>& OfType() const {
    TypeList& l = byType_[&typeid(T)];
    if (l.at != structure_) {
      l.list.clear();
      for (auto& o : objects_)
        if (o)
          for (auto& c : o->components())
            if (ComponentCast<T>(c.get())) l.list.push_back(c.get());
      l.at = structure_;
    }
    return l.list;
  }

  GameObject* Find(const std::string& nameOrPath) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  std::vector<GameObject*> All() const;
  size_t count() const;

 private:
  std::vector<std::shared_ptr<GameObject>> objects_;  // creation order; null slots compacted
  std::vector<std::shared_ptr<Object>> graveyard_;    // freed at the end of the frame
  std::vector<Behaviour*> behaviours_;                // creation order; null slots compacted
  size_t holes_ = 0;                                  // empty slots in both lists

  /// The objects bearing one tag (live or not, in creation order), as of a structure and
  /// tag version.
  const std::vector<GameObject*>& Tagged(const std::string& tag) const;
  struct TypeList {
    uint64_t at = ~0ull;
    std::vector<Component*> list;
  };
  struct TagList {
    uint64_t at = ~0ull, tagsAt = ~0ull;
    std::vector<GameObject*> list;
  };
  uint64_t structure_ = 0;  // bumped when an object or component comes or goes
  mutable std::unordered_map<const std::type_info*, TypeList> byType_;
  mutable std::unordered_map<std::string, TagList> byTag_;
};

}  // namespace kb
