#pragma once
// The engine: the face game code talks to. It runs the frame and the lifecycle of
// objects and behaviours; the object lists, delayed calls, routines and scene loads are
// kept by pieces of their own (object_registry, invoke_scheduler, routine_runner,
// scene_loader). One per run; tests make their own.
//
// Frame order (Tick): fixed steps (FixedUpdate, physics, trigger/collision calls) ->
// pending Starts -> Update -> animation and IK -> due delayed calls and routines ->
// LateUpdate -> render -> deferred destroys -> modules' frame end (stored settings
// written) -> one build step of a loading scene, and the scene switch when it is done.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/call_guard.h"
#include "platform/scene/game_object.h"
#include "platform/scene/invoke_scheduler.h"
#include "platform/scene/module.h"
#include "platform/scene/object_registry.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/services.h"
#include "platform/scene/template.h"

namespace kb {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Services& services() { return services_; }
  void AddModule(Module* m) { modules_.push_back(m); }
  void RemoveModule(Module* m);

  // Objects.
  /// Creates an empty object (active), as a child of `parent` when given.
  GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
  /// Builds a copy of a template (where the template puts it); its objects are created
  /// together at the end.
  GameObject& Instantiate(const Template& t);
  GameObject& Instantiate(const Template& t, const Vector3& pos, const Quaternion& rot);
  /// Destroys at the end of the frame (or after a delay in scaled seconds).
  void Destroy(GameObject* obj, float delaySeconds = 0);
  void Destroy(Component* c);
  /// Destroys at once, with its subtree.
  void DestroyImmediate(GameObject* obj);
  void DestroyImmediate(Component* c);
  /// Marks the object's root to survive scene loads.
  void DontDestroyOnLoad(GameObject& obj);

  GameObject* Find(const std::string& nameOrPath) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : registry_.OfType<T>()) {
      const GameObject& o = c->gameObject();
      if (o.destroyed() || o.pending() || c->destroyed()) continue;
      if (!includeInactive && !o.activeInHierarchy()) continue;
      out.push_back(dynamic_cast<T*>(c));
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto v = FindObjectsOfType<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }
  /// All live objects in creation order (for renderers, reports and tests).
  std::vector<GameObject*> AllObjects() const;
  size_t objectCount() const;

  // Construction: objects made inside are created together when the outermost ends.
  void BeginConstruction();
  void EndConstruction();

  // Frames.
  void Tick(float unscaledDt);
  /// The immediate-mode GUI pass: OnGUI on every active and enabled behaviour that has one,
  /// in creation order. The UI service calls it while it draws.
  void CallOnGUI();

  // Scenes.
  using SceneBuild = SceneLoader::Build;
  void RegisterScene(const std::string& name, int buildIndex, SceneBuild build);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Builds and switches to the scene at once (the first scene, tests).
  bool LoadScene(const std::string& name);
  bool HasScene(const std::string& name) const { return scenes_.Has(name); }
  const std::string& activeSceneName() const { return scenes_.activeName(); }
  int activeSceneIndex() const { return scenes_.activeIndex(); }
  bool loading() const { return scenes_.loading(); }
  /// Called after every scene switch (the app uses it for input scripts).
  void OnSceneSwitched(std::function<void(const std::string&)> fn) {
    scenes_.OnSwitched(std::move(fn));
  }

  // Delayed calls and routines (Behaviour's methods forward here).
  void Invoke(Behaviour& b, const std::string& name, float delay, float period, bool repeat);
  void CancelInvoke(Behaviour& b, const std::string& name);
  void CancelInvoke(Behaviour& b);
  bool IsInvoking(const Behaviour& b, const std::string& name) const;
  int StartRoutine(Behaviour& b, Routine r);
  void StopRoutine(Behaviour& b, int id);
  void StopRoutines(Behaviour& b);
  size_t pendingInvokeCount() const { return invokes_.pendingCount(); }

  /// Calls fn, logging (never propagating) what a game call throws.
  template <class F>
  void Guard(const Component* who, const char* what, F&& fn) {
    GuardCall(who, what, std::forward<F>(fn));
  }
  void ReportException(const Component* who, const char* what, const char* message);
  /// Destroys every object (with their OnDisable/OnDestroy calls) while the services still
  /// exist; the app calls it before tearing the services down.
  void Shutdown();
  /// Quit requested by the game (the app ends the run after this frame).
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class SceneLoader;

  void register_(std::shared_ptr<GameObject> obj, Transform* parent);
  GameObject& InstantiateAt(const Template& t, const Vector3* pos, const Quaternion* rot);
  void componentAttached(GameObject& go, Component& c);
  void setEnabled(Component& c, bool on);
  void propagateActive(GameObject& go);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void destroyNow(GameObject& go);
  void destroyComponentNow(Component& c);
  /// A destroyed behaviour runs nothing again: its calls and routines go, its slot empties.
  void retireBehaviour(Behaviour& b);
  void release(const std::vector<GameObject*>& objs);
  void runFixedSteps();
  void runStarts();
  void runDestroys();
  /// Destroys every root object that is neither marked to survive nor staged for the
  /// arriving scene, and tells the modules.
  void leaveScene(const std::vector<GameObject*>& staged);

  Time time_;
  Random random_;
  Services services_;
  std::vector<Module*> modules_;

  ObjectRegistry registry_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  struct Delayed {
    double due;
    Ref<GameObject> obj;
  };
  std::vector<Delayed> delayedDestroys_;

  std::vector<std::vector<GameObject*>*> constructionStack_;
  std::vector<GameObject*> construction_;

  InvokeScheduler invokes_{time_};
  RoutineRunner routines_{time_};
  SceneLoader scenes_{*this};
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
};

}  // namespace kb
