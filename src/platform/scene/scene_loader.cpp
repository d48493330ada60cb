/*
 * Queues scene loads and works on the front one, one piece per RunStep. The first call runs the
 * scene's builder, which adds steps; later calls run one step each, with new objects directed to
 * the load's staged list. Once the steps are used up, switchTo clears out the old scene, releases
 * the staged objects and tells the listeners. Callers follow progress through the shared
 * AsyncOperation.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/scene/engine.h"

namespace kb {

void SceneLoader::Register(const std::string& name, int buildIndex, Build build) {
  scenes_.push_back({name, buildIndex, std::move(build)});
}

const SceneLoader::Def* SceneLoader::find(const std::string& name) const {
  // When a name was registered twice, the first registration wins.
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const SceneLoader::Def* SceneLoader::find(int index) const {
  for (auto& s : scenes_)
    if (s.index == index) return &s;
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneLoader::queue(const Def* def, const std::string& label) {
  auto op = std::make_shared<AsyncOperation>();
  if (!def) {
    log::Error("LoadScene: no scene " + label + " is registered");
    op->failed_ = true;
    // A failed load also counts as done, so code polling isDone does not wait forever.
    op->done_ = true;
    return op;
  }
  Load l;
  l.op = op;
  l.scene = def->name;
  l.index = def->index;
  l.builder = std::make_unique<SceneBuilder>(engine_);
  l.handle = ++sceneHandle_;
  loads_.push_back(std::move(l));
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::Queue(const std::string& name) {
  return queue(find(name), "named \"" + name + "\"");
}

std::shared_ptr<AsyncOperation> SceneLoader::Queue(int buildIndex) {
  return queue(find(buildIndex), "with build index " + std::to_string(buildIndex));
}

bool SceneLoader::LoadNow(const std::string& name) {
  auto op = Queue(name);
  if (op->failed()) return false;
  // Build the queued load (and any queued before it) to the end at once.
  while (!op->isDone()) RunStep();
  return true;
}

int SceneLoader::handleFor(const std::vector<GameObject*>* list) const {
  // Compares addresses, not contents, and only with the front load, the one RunStep builds.
  if (!loads_.empty() && list == &loads_.front().staged) return loads_.front().handle;
  return 0;
}

void SceneLoader::Unstage(const GameObject& obj) {
  for (auto& l : loads_)
    l.staged.erase(std::remove(l.staged.begin(), l.staged.end(), &obj), l.staged.end());
}

void SceneLoader::RunStep() {
  if (loads_.empty()) return;
  Load& l = loads_.front();
  const Def* def = find(l.scene);
  engine_.constructionStack_.push_back(&l.staged);
  if (!l.built) {
    l.built = true;
    engine_.Guard(nullptr, ("building scene " + l.scene).c_str(), [&] { def->build(*l.builder); });
  } else if (l.next < l.builder->steps_.size()) {
    // The index moves on before the step runs, so a step that throws is not repeated.
    auto& step = l.builder->steps_[l.next++];
    engine_.Guard(nullptr, ("scene " + l.scene + " step " + step.what).c_str(), [&] { step.fn(); });
  }
  engine_.constructionStack_.pop_back();
  size_t total = l.builder->steps_.size();
  // With 4 steps, the building call leaves progress at 0, the next four give 0.25, 0.5, 0.75 and
  // 1, and the last of them also switches. A builder that adds no steps switches in the same call.
  l.op->progress_ = total ? static_cast<float>(l.next) / static_cast<float>(total) : 0.0f;
  if (l.built && l.next >= total) {
    // Taken off the queue before the switch, so loading() no longer counts it when the listeners
    // run.
    Load done = std::move(loads_.front());
    loads_.erase(loads_.begin());
    switchTo(done);
  }
}

void SceneLoader::switchTo(Load& load) {
  // Everything that does not survive scene loads leaves, then the new scene arrives.
  engine_.leaveScene(load.staged);
  // Set before release, so that code run by the arriving objects already reads the new scene as
  // active.
  activeScene_ = load.scene;
  activeSceneIndex_ = load.index;
  std::vector<GameObject*> arriving;
  for (GameObject* g : load.staged)
    if (!g->destroyed()) arriving.push_back(g);
  engine_.release(arriving);
  load.op->progress_ = 1.0f;
  // Marked done before the listeners are called, so they see a finished operation.
  load.op->done_ = true;
  log::Info("Scene \"" + load.scene + "\" loaded");
  for (auto& fn : listeners_) fn(load.scene);
}

}  // namespace kb
