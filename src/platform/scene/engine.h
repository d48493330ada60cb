#pragma once
// The engine: owns the scene objects, runs the frame, schedules delayed calls and
// routines, loads scenes. One per run; tests make their own.
//
// Frame order (Tick): fixed steps (FixedUpdate, physics, trigger/collision calls) ->
// pending Starts -> Update -> animation and IK -> due delayed calls and routines ->
// LateUpdate -> render -> deferred destroys -> modules' frame end (stored settings
// written) -> one build step of a loading scene, and the scene switch when it is done.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/module.h"
#include "platform/scene/services.h"
#include "platform/scene/template.h"

namespace kb {

/// A background scene load, polled once per frame.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// The scene name was unknown; nothing will load.
  bool failed() const { return failed_; }

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

/// Handed to a scene's builder: the builder adds steps, run one per frame while loading.
class SceneBuilder {
 public:
  explicit SceneBuilder(Engine& e) : engine_(e) {}
  Engine& engine() { return engine_; }
  /// Adds a build step; progress is the share of steps done.
  void Step(std::string what, std::function<void()> fn) {
    steps_.push_back({std::move(what), std::move(fn)});
  }
  size_t stepCount() const { return steps_.size(); }

 private:
  friend class Engine;
  struct StepFn {
    std::string what;
    std::function<void()> fn;
  };
  Engine& engine_;
  std::vector<StepFn> steps_;
};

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
    for (auto& o : objects_) {
      if (!o || o->destroyed() || o->pending()) continue;
      if (!includeInactive && !o->activeInHierarchy()) continue;
      for (auto& c : o->components())
        if (!c->destroyed())
          if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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
  using SceneBuild = std::function<void(SceneBuilder&)>;
  void RegisterScene(const std::string& name, int buildIndex, SceneBuild build);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Builds and switches to the scene at once (the first scene, tests).
  bool LoadScene(const std::string& name);
  bool HasScene(const std::string& name) const { return findScene(name) != nullptr; }
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  bool loading() const { return !loads_.empty(); }
  /// Called after every scene switch (the app uses it for input scripts).
  void OnSceneSwitched(std::function<void(const std::string&)> fn) {
    sceneListeners_.push_back(std::move(fn));
  }

  // Delayed calls and routines (Behaviour's methods forward here).
  void Invoke(Behaviour& b, const std::string& name, float delay, float period, bool repeat);
  void CancelInvoke(Behaviour& b, const std::string& name);
  void CancelInvoke(Behaviour& b);
  bool IsInvoking(const Behaviour& b, const std::string& name) const;
  int StartRoutine(Behaviour& b, Routine r);
  void StopRoutine(Behaviour& b, int id);
  void StopRoutines(Behaviour& b);
  size_t pendingInvokeCount() const { return invokeQueue_.size(); }

  /// Calls fn, logging (never propagating) what a game call throws.
  template <class F>
  void Guard(const Component* who, const char* what, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportException(who, what, e.what());
    } catch (...) {
      ReportException(who, what, "unknown exception");
    }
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

  struct InvokeEntry {
    double due;
    uint64_t seq;
    bool operator<(const InvokeEntry& o) const { return due != o.due ? due < o.due : seq < o.seq; }
  };
  struct InvokeCall {
    Ref<Behaviour> target;
    std::string name;
    const InvokeTable::Op* op;
    float period;
    bool repeat;
    InvokeEntry key;
  };
  struct RoutineSlot {
    Behaviour* owner;
    Routine routine;
    int64_t startFrame;
    bool running = false;
    bool cancelled = false;
  };
  struct Load {
    std::shared_ptr<AsyncOperation> op;
    std::string scene;
    int index;
    std::unique_ptr<SceneBuilder> builder;
    size_t next = 0;
    bool built = false;
    std::vector<GameObject*> staged;
    int handle = 0;
  };
  struct SceneDef {
    std::string name;
    int index;
    SceneBuild build;
  };

  void register_(std::shared_ptr<GameObject> obj, Transform* parent);
  GameObject& InstantiateAt(const Template& t, const Vector3* pos, const Quaternion* rot);
  void componentAttached(GameObject& go, Component& c);
  void setEnabled(Component& c, bool on);
  void propagateActive(GameObject& go);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void destroyNow(GameObject& go);
  void destroyComponentNow(Component& c);
  void release(const std::vector<GameObject*>& objs);
  void runInvokes();
  void runRoutines();
  bool stepRoutine(RoutineSlot& slot);
  void runLoads();
  void switchTo(Load& load);
  void compact(bool force = false);
  const SceneDef* findScene(const std::string& name) const;
  const SceneDef* findScene(int index) const;
  std::shared_ptr<AsyncOperation> queueLoad(const SceneDef* def, const std::string& label);

  Time time_;
  Random random_;
  Services services_;
  std::vector<Module*> modules_;

  std::vector<std::shared_ptr<GameObject>> objects_;  // creation order; null slots compacted
  std::vector<std::shared_ptr<Object>> graveyard_;    // freed at the end of the frame
  std::vector<Behaviour*> behaviours_;                // creation order; null slots compacted
  std::vector<Behaviour*> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  struct Delayed {
    double due;
    Ref<GameObject> obj;
  };
  std::vector<Delayed> delayedDestroys_;
  size_t holes_ = 0;  // empty slots in objects_ and behaviours_

  int constructionDepth_ = 0;
  std::vector<std::vector<GameObject*>*> constructionStack_;
  std::vector<GameObject*> construction_;

  std::set<InvokeEntry> invokeQueue_;
  std::unordered_map<uint64_t, InvokeCall> invokeCalls_;  // by seq
  double fixedAccumulator_ = 0;
  uint64_t invokeSeq_ = 0;

  std::map<int, RoutineSlot> routines_;  // by id, in start order
  int routineSeq_ = 0;

  std::vector<SceneDef> scenes_;
  std::vector<Load> loads_;
  std::string activeScene_;
  int activeSceneIndex_ = -1;
  int sceneHandle_ = 0;
  std::vector<std::function<void(const std::string&)>> sceneListeners_;
  bool quitRequested_ = false;
};

}  // namespace kb
