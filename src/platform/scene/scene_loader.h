#pragma once
// Scenes registered by name and build index, and their loads: a load runs one build step
// per frame (its objects are staged, not yet alive), then everything not marked to
// survive scene loads leaves and the new scene's objects are created.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kb {

class Engine;
class GameObject;

/// A background scene load, polled once per frame.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// The scene name was unknown; nothing will load.
  bool failed() const { return failed_; }

 private:
  friend class SceneLoader;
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
  friend class SceneLoader;
  struct StepFn {
    std::string what;
    std::function<void()> fn;
  };
  Engine& engine_;
  std::vector<StepFn> steps_;
};

class SceneLoader {
 public:
  using Build = std::function<void(SceneBuilder&)>;
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void Register(const std::string& name, int buildIndex, Build build);
  bool Has(const std::string& name) const { return find(name) != nullptr; }
  std::shared_ptr<AsyncOperation> Queue(const std::string& name);
  std::shared_ptr<AsyncOperation> Queue(int buildIndex);
  /// Builds and switches to the scene at once; false when it is not registered.
  bool LoadNow(const std::string& name);
  /// One build step of the first queued load, and its switch once it is built.
  void RunStep();

  bool loading() const { return !loads_.empty(); }
  const std::string& activeName() const { return activeScene_; }
  int activeIndex() const { return activeSceneIndex_; }
  void OnSwitched(std::function<void(const std::string&)> fn) {
    listeners_.push_back(std::move(fn));
  }

  /// The scene handle given to objects made outside a load's build.
  int latestHandle() const { return sceneHandle_; }
  /// The handle for objects staged into `list`; 0 when it is not the running load's.
  int handleFor(const std::vector<GameObject*>* list) const;
  /// Forgets a staged object destroyed before its scene arrived.
  void Unstage(const GameObject& obj);

 private:
  struct Def {
    std::string name;
    int index;
    Build build;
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

  const Def* find(const std::string& name) const;
  const Def* find(int index) const;
  std::shared_ptr<AsyncOperation> queue(const Def* def, const std::string& label);
  void switchTo(Load& load);

  Engine& engine_;
  std::vector<Def> scenes_;
  std::vector<Load> loads_;
  std::string activeScene_;
  int activeSceneIndex_ = -1;
  int sceneHandle_ = 0;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace kb
