#pragma once
// Game behaviours: the classes the game attaches to scene objects.
//
// Lifecycle: Awake the first time the object is active in the hierarchy; OnEnable /
// OnDisable each time it becomes / stops being active and enabled; Start once before
// the first Update; Update, LateUpdate, FixedUpdate, trigger and collision calls, OnGUI
// and the IK pass only while active and enabled; OnDestroy when destroyed.
//
// Delayed calls address an operation of the behaviour by its exact name through the
// class's table of invocable operations:
//
//   class Timer : public kb::Behaviour {
//     KB_BEHAVIOUR(Timer)
//     KB_INVOCABLE(Timer, TimerFunction, StopTimer)
//    public:
//     void TimerFunction();
//     void StopTimer();
//   };

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/runtime/routine.h"
#include "platform/scene/component.h"

namespace kb {

class Collider;
struct Collision;
class Time;
class Random;
class Prefs;
class InputState;
struct Services;
class GameObject;
class Template;

/// The operations of one behaviour class that delayed calls may address by name.
class InvokeTable {
 public:
  using Op = std::function<void(class Behaviour&)>;
  template <class T>
  static InvokeTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> ops) {
    InvokeTable t;
    for (auto& [name, fn] : ops) {
      auto f = fn;
      t.ops_.emplace(name, [f](Behaviour& b) { (static_cast<T&>(b).*f)(); });
    }
    return t;
  }
  const Op* find(const std::string& name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second;
  }
  /// Adds the operations of a base class's table (derived names win).
  InvokeTable& inherit(const InvokeTable& base) {
    for (auto& [k, v] : base.ops_) ops_.emplace(k, v);
    return *this;
  }

 private:
  std::unordered_map<std::string, Op> ops_;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;
  const char* typeName() const override { return "Behaviour"; }
  /// The class's invocable operations (none unless the class declares KB_INVOCABLE).
  virtual const InvokeTable& invokeTable() const;

  // Lifecycle calls; the defaults do nothing. A class that does not override Update,
  // LateUpdate, FixedUpdate or OnGUI costs nothing per frame for it.
  virtual void Start() {}
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void OnGUI() { wantsGUI_ = false; }
  /// Animation IK pass, once per frame per animator layer.
  virtual void OnAnimatorIK(int layerIndex) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}

  // Delayed calls, in scaled game time.
  void Invoke(const std::string& name, float delaySeconds);
  void InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // Routines (stop when the object is deactivated or destroyed).
  /// Starts a routine; it runs up to its first wait at once. Returns an id for StopCoroutine.
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  // Engine services reached through the object this behaviour sits on.
  Time& time() const;
  Random& random() const;
  Prefs& prefs() const;
  InputState& input() const;
  Services& services() const;

  // Scene object helpers (the engine's, for short calls in game code).
  /// First object active in the hierarchy with this name (or path "A/B/C"); nullptr if none.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// Lookups of objects the behaviour cannot do its work without: a handle to the object,
  /// or an empty handle after one error line per calling site (the caller then skips what
  /// needs it). Lookups of optional objects use Find / FindWithTag and stay silent.
  Ref<GameObject> Require(const std::string& nameOrPath,
                          std::source_location where = std::source_location::current()) const;
  Ref<GameObject> RequireWithTag(
      const std::string& tag, std::source_location where = std::source_location::current()) const;
  GameObject& Instantiate(const Template& t) const;
  GameObject& Instantiate(const Template& t, const Vector3& pos, const Quaternion& rot) const;
  void Destroy(GameObject* obj, float delaySeconds = 0) const;
  void Destroy(Component* c) const;
  void DestroyImmediate(GameObject* obj) const;
  void DontDestroyOnLoad(GameObject& obj) const;

 private:
  friend class Engine;
  friend class InvokeScheduler;
  friend class RoutineRunner;
  friend class ObjectRegistry;
  bool started_ = false;
  bool wantsUpdate_ = true, wantsLateUpdate_ = true, wantsFixedUpdate_ = true, wantsGUI_ = true;
  bool stopped_ = false;           // destroyed: never called again
  int slot_ = -1;                  // index in the engine's behaviour list
  std::vector<uint64_t> invokes_;  // keys of this behaviour's pending delayed calls
  std::vector<int> routines_;      // ids of its running routines
};

}  // namespace kb

/// Names the class in log lines.
#define KB_BEHAVIOUR(Class)               \
 public:                                  \
  const char* typeName() const override { \
    return #Class;                        \
  }

#define KB_INVOCABLE_OP_(Class, op)           \
  std::pair<const char*, void (Class::*)()> { \
#op, &Class::op                           \
  }
#define KB_INVOCABLE_1(C, a) KB_INVOCABLE_OP_(C, a)
#define KB_INVOCABLE_2(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_1(C, __VA_ARGS__)
#define KB_INVOCABLE_3(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_2(C, __VA_ARGS__)
#define KB_INVOCABLE_4(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_3(C, __VA_ARGS__)
#define KB_INVOCABLE_5(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_4(C, __VA_ARGS__)
#define KB_INVOCABLE_6(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_5(C, __VA_ARGS__)
#define KB_INVOCABLE_7(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_6(C, __VA_ARGS__)
#define KB_INVOCABLE_8(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_7(C, __VA_ARGS__)
#define KB_INVOCABLE_9(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_8(C, __VA_ARGS__)
#define KB_INVOCABLE_10(C, a, ...) KB_INVOCABLE_OP_(C, a), KB_INVOCABLE_9(C, __VA_ARGS__)
#define KB_INVOCABLE_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, N, ...) N
/// Declares the operations of Class that delayed calls may address by name.
#define KB_INVOCABLE(Class, ...)                                                                   \
 public:                                                                                           \
  const ::kb::InvokeTable& invokeTable() const override {                                          \
    static const ::kb::InvokeTable table = ::kb::InvokeTable::Of<Class>(                           \
        {KB_INVOCABLE_PICK_(__VA_ARGS__, KB_INVOCABLE_10, KB_INVOCABLE_9, KB_INVOCABLE_8,          \
                            KB_INVOCABLE_7, KB_INVOCABLE_6, KB_INVOCABLE_5, KB_INVOCABLE_4,        \
                            KB_INVOCABLE_3, KB_INVOCABLE_2, KB_INVOCABLE_1)(Class, __VA_ARGS__)}); \
    return table;                                                                                  \
  }
