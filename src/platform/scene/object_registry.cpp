/*
 * Owns the scene's objects and lists its behaviours, each of which stores its own list index in
 * slot_ so that removal needs no search. Removal leaves a null slot and counts a hole; Compact
 * later closes the gaps and rewrites the indices. Removed objects wait in graveyard_ until it is
 * cleared. Changes to the set of objects bump structure_, which tells the cached tag and type
 * lists that they are stale.
 */
#include "platform/scene/object_registry.h"

namespace kb {

void ObjectRegistry::Add(std::shared_ptr<GameObject> obj) {
  obj->slot_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(obj));
  ++structure_;
}

void ObjectRegistry::AddBehaviour(Behaviour& b) {
  b.slot_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(&b);
}

void ObjectRegistry::RemoveBehaviour(Behaviour& b) {
  if (b.slot_ >= 0) behaviours_[b.slot_] = nullptr;
  b.slot_ = -1;
  ++holes_;
}

void ObjectRegistry::Remove(GameObject& obj) {
  if (obj.slot_ < 0) return;
  // Moving the pointer out nulls the slot, while the graveyard's share keeps obj valid for the
  // write below and for callers still using it.
  graveyard_.push_back(std::move(objects_[obj.slot_]));
  obj.slot_ = -1;
  ++holes_;
  ++structure_;
}

// The list sizes include the holes themselves. With 100 object slots and 44 behaviour slots the
// sum is 400, so an unforced call does nothing until there are 100 holes.
void ObjectRegistry::Compact(bool force) {
  // Empty slots are skipped by every loop, so they are squeezed out only once they make up
  // a good share of the lists: a scene that destroys a few objects every frame (skid marks)
  // does not pay for a pass over all of them each time.
  if (holes_ == 0 || (!force && holes_ * 4 < objects_.size() + behaviours_.size() + 256)) return;
  holes_ = 0;
  size_t n = 0;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]) {
      objects_[i]->slot_ = static_cast<int>(n);
      // Entries only move towards the front, which keeps creation order; the resize then cuts off
      // the leftover tail.
      if (i != n) objects_[n] = std::move(objects_[i]);
      ++n;
    }
  objects_.resize(n);
  n = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i]) {
      behaviours_[i]->slot_ = static_cast<int>(n);
      behaviours_[n++] = behaviours_[i];
    }
  behaviours_.resize(n);
}

void ObjectRegistry::DropAll() {
  for (auto& o : objects_)
    if (o) {
      // Set before the lists are cleared, so that handles read as empty even if something else
      // still shares ownership of the object.
      o->destroyed_ = true;
      for (auto& c : o->components_) c->destroyed_ = true;
    }
  behaviours_.clear();
  objects_.clear();
  graveyard_.clear();
  holes_ = 0;
  ++structure_;
}

GameObject* ObjectRegistry::Find(const std::string& nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string::npos) {
    for (auto& o : objects_)
      if (o && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
    return nullptr;
  }
  // A path: the first name is a root object (a leading '/' is allowed).
  std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
  // "/A/B/C" becomes "A/B/C", giving the root name "A" and the rest "B/C". Without a further slash
  // the rest is empty and the root itself is the candidate. If a root of that name gives no active
  // match, the loop tries the next one.
  slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (auto& o : objects_) {
    if (!o || o->transform_->parent() || o->pending_ || o->name_ != rootName) continue;
    GameObject* g = o.get();
    if (!rest.empty()) {
      Transform* t = o->transform_->Find(rest);
      g = t ? &t->gameObject() : nullptr;
    }
    if (g && g->activeInHierarchy_) return g;
  }
  return nullptr;
}

const std::vector<GameObject*>& ObjectRegistry::Tagged(const std::string& tag) const {
  TagList& l = byTag_[tag];
  // Both stamps start at the largest value, so the first query for a tag builds its list, even an
  // empty one.
  if (l.at != structure_ || l.tagsAt != GameObject::tagsVersion()) {
    l.list.clear();
    for (auto& o : objects_)
      if (o && o->tag_ == tag) l.list.push_back(o.get());
    l.at = structure_;
    l.tagsAt = GameObject::tagsVersion();
  }
  return l.list;
}

GameObject* ObjectRegistry::FindWithTag(const std::string& tag) const {
  for (GameObject* o : Tagged(tag))
    if (o->activeInHierarchy_) return o;
  return nullptr;
}

std::vector<GameObject*> ObjectRegistry::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  // Activity is tested on every query because the cached list also holds inactive objects.
  for (GameObject* o : Tagged(tag))
    if (o->activeInHierarchy_) out.push_back(o);
  return out;
}

std::vector<GameObject*> ObjectRegistry::All() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->pending_) out.push_back(o.get());
  return out;
}

size_t ObjectRegistry::count() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->pending_) ++n;
  return n;
}

}  // namespace kb
