#pragma once
// Handles to scene objects and components that read as empty once the target is
// destroyed. Dereferencing an empty handle throws MissingReference, which the engine
// catches around every game call and logs (the frame goes on).

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kb {

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

/// Base of everything a handle can point at.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  /// True once destroyed; handles to it read as empty from then on.
  bool destroyed() const { return destroyed_; }

 protected:
  friend class Engine;
  friend class ObjectRegistry;
  bool destroyed_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* raw) {
    if (!raw) return;
    alive_ = static_cast<const Object*>(raw)->shared_from_this();
    raw_ = raw;
  }
  Ref(T& raw) : Ref(&raw) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  /// The target, or nullptr when unset or destroyed.
  T* get() const {
    // Objects are made and freed on the game's thread only, so one that has not expired
    // is there for as long as the caller runs: no need to take a share of it to look.
    if (!raw_ || alive_.expired()) return nullptr;
    return static_cast<const Object*>(raw_)->destroyed() ? nullptr : raw_;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    alive_.reset();
    raw_ = nullptr;
  }

  /// The same target seen as another type, empty if it is not one.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference("a reference to a destroyed or unassigned object was used");
    return *p;
  }
  std::weak_ptr<const Object> alive_;  // whether the target still exists
  T* raw_ = nullptr;
};

}  // namespace kb
