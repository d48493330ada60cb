#include "platform/scene/engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/runtime/log.h"

namespace kb {

namespace {
// Scaled-time comparisons allow for the rounding of summed float frame times.
constexpr double kTimeSlack = 1e-7;
// At most this much scaled time is caught up in fixed steps per frame (a long stall
// would otherwise run hundreds of steps).
constexpr double kMaxFixedCatchUp = 0.25;

std::string Describe(const Component* c) {
  if (!c) return "engine";
  return std::string(c->typeName()) + " on '" + c->gameObject().name() + "'";
}
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  // No game calls from here on: routines are dropped first (their frames may refer to
  // behaviours), then the objects.
  routines_.clear();
  invokeQueue_.clear();
  invokeCalls_.clear();
  for (auto& o : objects_)
    if (o) {
      o->destroyed_ = true;
      for (auto& c : o->components_) c->destroyed_ = true;
    }
  behaviours_.clear();
  objects_.clear();
  graveyard_.clear();
}

void Engine::RemoveModule(Module* m) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end());
}

void Engine::ReportException(const Component* who, const char* what, const char* message) {
  log::Error(Describe(who) + " failed in " + what + ": " + message);
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject& Engine::CreateObject(const std::string& name, Transform* parent) {
  auto obj = std::make_shared<GameObject>(*this, name);
  GameObject& ref = *obj;
  register_(std::move(obj), parent);
  return ref;
}

void Engine::register_(std::shared_ptr<GameObject> obj, Transform* parent) {
  GameObject& go = *obj;
  go.slot_ = static_cast<int>(objects_.size());
  go.sceneHandle_ = sceneHandle_;
  objects_.push_back(std::move(obj));
  if (!constructionStack_.empty()) {
    go.pending_ = true;
    constructionStack_.back()->push_back(&go);
    if (!loads_.empty() && constructionStack_.back() == &loads_.front().staged)
      go.sceneHandle_ = loads_.front().handle;
  }
  if (parent) {
    go.transform_->parent_ = parent;
    parent->children_.push_back(go.transform_);
    if (parent->gameObject().pending_ && !go.pending_) go.pending_ = true;
  }
  propagateActive(go);
}

void Engine::BeginConstruction() {
  constructionStack_.push_back(constructionStack_.empty() ? &construction_
                                                          : constructionStack_.back());
}

void Engine::EndConstruction() {
  if (constructionStack_.empty()) return;
  constructionStack_.pop_back();
  if (constructionStack_.empty() && !construction_.empty()) {
    std::vector<GameObject*> made;
    made.swap(construction_);
    release(made);
  }
}

GameObject& Engine::Instantiate(const Template& t) {
  // The copy keeps the pose its template gives it.
  return InstantiateAt(t, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const Template& t, const Vector3& pos, const Quaternion& rot) {
  return InstantiateAt(t, &pos, &rot);
}

GameObject& Engine::InstantiateAt(const Template& t, const Vector3* pos, const Quaternion* rot) {
  BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = &t.BuildRaw(*this);
    if (pos && rot) root->transform().SetPositionAndRotation(*pos, *rot);
  } catch (...) {
    EndConstruction();
    throw;
  }
  EndConstruction();
  return *root;
}

void Engine::release(const std::vector<GameObject*>& objs) {
  std::vector<Ref<GameObject>> held;
  held.reserve(objs.size());
  for (GameObject* o : objs) {
    o->pending_ = false;
    held.emplace_back(o);
  }
  std::unordered_set<const GameObject*> set(objs.begin(), objs.end());
  // Activate from the top of each released subtree so that parents wake before children.
  for (auto& r : held) {
    GameObject* o = r.get();
    if (!o) continue;  // destroyed by an earlier object's Awake
    GameObject* p = o->parentObject();
    if (p && set.count(p)) continue;
    propagateActive(*o);
  }
}

void Engine::componentAttached(GameObject& go, Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
  }
  if (go.activeInHierarchy_) activateComponent(c);
}

void Engine::activateComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& go = *c.owner_;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard(&c, "Awake", [&] { c.Awake(); });
  }
  if (c.destroyed_ || !go.activeInHierarchy_ || !c.enabled_ || c.enableCalled_) return;
  c.enableCalled_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) pendingStart_.push_back(b);
  Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::deactivateComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::setEnabled(Component& c, bool on) {
  c.enabled_ = on;
  if (!c.owner_->activeInHierarchy_) return;
  if (on)
    activateComponent(c);
  else
    deactivateComponent(c);
}

void Engine::propagateActive(GameObject& go) {
  if (go.destroyed_) return;
  GameObject* parent = go.parentObject();
  bool now = go.activeSelf_ && !go.pending_ && (!parent || parent->activeInHierarchy_);
  if (now != go.activeInHierarchy_) {
    go.activeInHierarchy_ = now;
    Ref<GameObject> self(go);
    auto comps = go.components_;
    for (auto& c : comps) {
      if (!self || go.activeInHierarchy_ != now) return;  // a callback changed things again
      if (now)
        activateComponent(*c);
      else
        deactivateComponent(*c);
    }
    if (!now)
      for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopRoutines(*b);
    if (!self || go.activeInHierarchy_ != now) return;
  }
  auto children = go.transform_->children_;
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children.size());
  for (Transform* t : children) kids.emplace_back(t->gameObject());
  for (auto& k : kids)
    if (GameObject* g = k.get()) propagateActive(*g);
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
  obj.transform().root().gameObject().dontDestroyOnLoad_ = true;
}

void Engine::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->destroyed_) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.timeAsDouble() + delaySeconds, Ref<GameObject>(obj)});
    return;
  }
  if (obj->destroyQueued_) return;
  obj->destroyQueued_ = true;
  destroyQueue_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  if (dynamic_cast<Transform*>(c)) {
    log::Error("Destroy: a transform cannot be removed from '" + c->gameObject().name() +
               "'; destroy the object instead");
    return;
  }
  destroyComponentQueue_.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (obj) destroyNow(*obj);
}

void Engine::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_) return;
  if (dynamic_cast<Transform*>(c)) {
    Destroy(c);  // logs the error
    return;
  }
  destroyComponentNow(*c);
}

void Engine::destroyNow(GameObject& go) {
  if (go.destroyed_) return;
  Ref<GameObject> self(go);
  // Leaving the world: OnDisable for the subtree first (as on deactivation), then
  // OnDestroy for each object, children before their parent.
  if (go.activeInHierarchy_) {
    go.activeSelf_ = false;
    propagateActive(go);
    if (!self) return;  // destroyed from inside an OnDisable
  }
  auto children = go.transform_->children_;
  for (Transform* t : children)
    if (!t->destroyed_) destroyNow(t->gameObject());
  if (go.destroyed_) return;
  go.destroyed_ = true;
  for (auto& c : go.components_) {
    if (c->awoken_ && !dynamic_cast<Transform*>(c.get()))
      Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->stopped_ = true;
      CancelInvoke(*b);
      StopRoutines(*b);
      if (b->slot_ >= 0) behaviours_[b->slot_] = nullptr;
      b->slot_ = -1;
      ++holes_;
    }
  }
  if (Transform* p = go.transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go.transform_), sib.end());
    go.transform_->parent_ = nullptr;
  }
  if (go.pending_) {
    // Still being built: it must not be released later.
    auto drop = [&](std::vector<GameObject*>& v) {
      v.erase(std::remove(v.begin(), v.end(), &go), v.end());
    };
    drop(construction_);
    for (auto& l : loads_) drop(l.staged);
  }
  if (go.slot_ >= 0) {
    graveyard_.push_back(std::move(objects_[go.slot_]));
    go.slot_ = -1;
    ++holes_;
  }
}

void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  deactivateComponent(c);
  if (c.destroyed_) return;
  if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->stopped_ = true;
    CancelInvoke(*b);
    StopRoutines(*b);
    if (b->slot_ >= 0) behaviours_[b->slot_] = nullptr;
    b->slot_ = -1;
    ++holes_;
  }
  auto& comps = c.owner_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      graveyard_.push_back(std::move(*it));
      comps.erase(it);
      break;
    }
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash == std::string::npos) {
    for (auto& o : objects_)
      if (o && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
    return nullptr;
  }
  // A path: the first name is a root object (a leading '/' is allowed).
  std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
  slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (auto& o : objects_) {
    if (!o || o->transform_->parent_ || o->pending_ || o->name_ != rootName) continue;
    GameObject* g = o.get();
    if (!rest.empty()) {
      Transform* t = o->transform_->Find(rest);
      g = t ? &t->gameObject() : nullptr;
    }
    if (g && g->activeInHierarchy_) return g;
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->pending_) out.push_back(o.get());
  return out;
}

size_t Engine::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o && !o->destroyed_ && !o->pending_) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void Engine::Invoke(Behaviour& b, const std::string& name, float delay, float period, bool repeat) {
  if (b.stopped_ || b.destroyed_) return;
  const InvokeTable::Op* op = b.invokeTable().find(name);
  if (!op) {
    log::ErrorOnce(std::string(b.typeName()) + "." + name,
                   std::string("Invoke: ") + b.typeName() + " has no operation named \"" + name +
                       "\" (list it in the class's KB_INVOCABLE)");
    return;
  }
  if (repeat && period <= 0) {
    log::ErrorOnce(std::string(b.typeName()) + "." + name + "/period",
                   std::string("InvokeRepeating: ") + b.typeName() + "." + name +
                       " needs a period above 0; it runs once");
    repeat = false;
  }
  InvokeEntry key{time_.timeAsDouble() + std::max(0.0f, delay), ++invokeSeq_};
  invokeQueue_.insert(key);
  invokeCalls_.emplace(key.seq, InvokeCall{Ref<Behaviour>(b), name, op, period, repeat, key});
  b.invokes_.push_back(key.seq);
}

void Engine::CancelInvoke(Behaviour& b, const std::string& name) {
  auto& list = b.invokes_;
  for (size_t i = 0; i < list.size();) {
    auto it = invokeCalls_.find(list[i]);
    if (it != invokeCalls_.end() && it->second.name == name) {
      invokeQueue_.erase(it->second.key);
      invokeCalls_.erase(it);
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

void Engine::CancelInvoke(Behaviour& b) {
  for (uint64_t seq : b.invokes_) {
    auto it = invokeCalls_.find(seq);
    if (it == invokeCalls_.end()) continue;
    invokeQueue_.erase(it->second.key);
    invokeCalls_.erase(it);
  }
  b.invokes_.clear();
}

bool Engine::IsInvoking(const Behaviour& b, const std::string& name) const {
  for (uint64_t seq : b.invokes_) {
    auto it = invokeCalls_.find(seq);
    if (it != invokeCalls_.end() && it->second.name == name) return true;
  }
  return false;
}

void Engine::runInvokes() {
  const double now = time_.timeAsDouble() + kTimeSlack;
  while (!invokeQueue_.empty() && invokeQueue_.begin()->due <= now) {
    InvokeEntry key = *invokeQueue_.begin();
    invokeQueue_.erase(invokeQueue_.begin());
    auto it = invokeCalls_.find(key.seq);
    if (it == invokeCalls_.end()) continue;
    Behaviour* b = it->second.target.get();
    if (!b || b->stopped_) {
      invokeCalls_.erase(it);
      continue;
    }
    const InvokeTable::Op* op = it->second.op;
    const char* what = "a delayed call";
    if (it->second.repeat) {
      // Re-arm before the call so the operation may cancel itself.
      InvokeEntry next{key.due + it->second.period, ++invokeSeq_};
      InvokeCall call = std::move(it->second);
      invokeCalls_.erase(it);
      call.key = next;
      invokeQueue_.insert(next);
      std::replace(b->invokes_.begin(), b->invokes_.end(), key.seq, next.seq);
      invokeCalls_.emplace(next.seq, std::move(call));
    } else {
      invokeCalls_.erase(it);
      auto& list = b->invokes_;
      list.erase(std::remove(list.begin(), list.end(), key.seq), list.end());
    }
    Guard(b, what, [&] { (*op)(*b); });
  }
}

// ---------------------------------------------------------------------------------------
// Routines

int Engine::StartRoutine(Behaviour& b, Routine r) {
  if (!r.valid()) return 0;
  if (b.stopped_ || !b.gameObject().activeInHierarchy_) {
    log::Error(std::string("StartCoroutine: ") + b.typeName() + " on '" + b.gameObject().name() +
               "' cannot start a routine while its object is inactive");
    return 0;
  }
  int id = ++routineSeq_;
  auto [it, ok] = routines_.emplace(id, RoutineSlot{&b, std::move(r), time_.frameCount()});
  b.routines_.push_back(id);
  stepRoutine(it->second);
  auto again = routines_.find(id);
  if (again != routines_.end() && (again->second.cancelled || again->second.routine.done())) {
    auto& list = b.routines_;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    routines_.erase(again);
  }
  return id;
}

bool Engine::stepRoutine(RoutineSlot& slot) {
  auto& promise = slot.routine.promise();
  slot.running = true;
  slot.routine.handle().resume();
  slot.running = false;
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      ReportException(slot.owner, "a routine", e.what());
    } catch (...) {
      ReportException(slot.owner, "a routine", "unknown exception");
    }
    slot.cancelled = true;
    return false;
  }
  if (slot.routine.done()) return false;
  if (promise.waitSeconds >= 0) {
    promise.wakeAt = time_.timeAsDouble() + promise.waitSeconds;
    promise.waitSeconds = -1;
  }
  return true;
}

void Engine::StopRoutine(Behaviour& b, int id) {
  auto it = routines_.find(id);
  if (it == routines_.end() || it->second.owner != &b) return;
  auto& list = b.routines_;
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
  if (it->second.running)
    it->second.cancelled = true;  // erased once it returns from its step
  else
    routines_.erase(it);
}

void Engine::StopRoutines(Behaviour& b) {
  auto ids = b.routines_;
  for (int id : ids) StopRoutine(b, id);
  b.routines_.clear();
}

void Engine::runRoutines() {
  if (routines_.empty()) return;
  const int64_t frame = time_.frameCount();
  const double now = time_.timeAsDouble() + kTimeSlack;
  std::vector<int> ids;
  ids.reserve(routines_.size());
  for (auto& [id, slot] : routines_)
    if (slot.startFrame < frame) ids.push_back(id);
  for (int id : ids) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.cancelled) continue;
    auto& promise = it->second.routine.promise();
    if (promise.wakeAt >= 0 && promise.wakeAt > now) continue;
    Behaviour* owner = it->second.owner;
    bool alive = stepRoutine(it->second);
    it = routines_.find(id);
    if (it == routines_.end()) continue;
    if (!alive || it->second.cancelled) {
      auto& list = owner->routines_;
      list.erase(std::remove(list.begin(), list.end(), id), list.end());
      routines_.erase(it);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Frames

void Engine::Tick(float unscaledDt) {
  time_.BeginFrame(unscaledDt);

  // Fixed steps of scaled time.
  const double fixedDt = time_.fixedDeltaTime();
  fixedAccumulator_ = std::min(fixedAccumulator_ + time_.deltaTime(), kMaxFixedCatchUp);
  while (fixedDt > 0 && fixedAccumulator_ + kTimeSlack >= fixedDt) {
    fixedAccumulator_ -= fixedDt;
    time_.SetInFixedStep(true);
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->wantsFixedUpdate_ && b->isActiveAndEnabled())
        Guard(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    }
    for (Module* m : modules_) m->FixedStep(static_cast<float>(fixedDt));
    time_.AdvanceFixedTime();
    time_.SetInFixedStep(false);
    for (Module* m : modules_) m->AfterFixedStep();
  }

  // Starts due this frame.
  if (!pendingStart_.empty()) {
    std::vector<Behaviour*> starts;
    starts.swap(pendingStart_);
    std::vector<Ref<Behaviour>> held(starts.begin(), starts.end());
    for (auto& r : held) {
      Behaviour* b = r.get();
      if (!b || b->stopped_ || b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      Guard(b, "Start", [b] { b->Start(); });
    }
  }

  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->wantsUpdate_ && b->isActiveAndEnabled())
      Guard(b, "Update", [b] { b->Update(); });
  }

  for (Module* m : modules_) m->Animate(time_.deltaTime());

  runInvokes();
  runRoutines();

  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->wantsLateUpdate_ && b->isActiveAndEnabled())
      Guard(b, "LateUpdate", [b] { b->LateUpdate(); });
  }

  for (Module* m : modules_) m->Render();

  // Deferred destroys.
  if (!delayedDestroys_.empty()) {
    const double now = time_.timeAsDouble() + kTimeSlack;
    std::vector<Delayed> keep;
    std::vector<Ref<GameObject>> due;
    for (auto& d : delayedDestroys_) (d.due <= now ? due.push_back(d.obj) : keep.push_back(d));
    delayedDestroys_.swap(keep);
    for (auto& r : due)
      if (GameObject* g = r.get()) Destroy(g);
  }
  while (!destroyComponentQueue_.empty() || !destroyQueue_.empty()) {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) destroyComponentNow(*c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) destroyNow(*g);
  }

  for (Module* m : modules_) m->FrameEnd();

  runLoads();
  compact();
  graveyard_.clear();
}

void Engine::CallOnGUI() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->awoken_ && b->wantsGUI_ && b->isActiveAndEnabled())
      Guard(b, "OnGUI", [b] { b->OnGUI(); });
  }
}

void Engine::compact(bool force) {
  // Empty slots are skipped by every loop, so they are squeezed out only once they make up
  // a good share of the lists: a scene that destroys a few objects every frame (skid marks)
  // does not pay for a pass over all of them each time.
  if (holes_ == 0 || (!force && holes_ * 4 < objects_.size() + behaviours_.size() + 256)) return;
  holes_ = 0;
  size_t n = 0;
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]) {
      objects_[i]->slot_ = static_cast<int>(n);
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

void Engine::Shutdown() {
  std::vector<Ref<GameObject>> roots;
  for (auto& o : objects_)
    if (o && !o->transform_->parent_) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (GameObject* g = r.get()) destroyNow(*g);
  routines_.clear();
  compact(true);
  graveyard_.clear();
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuild build) {
  scenes_.push_back({name, buildIndex, std::move(build)});
}

const Engine::SceneDef* Engine::findScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const Engine::SceneDef* Engine::findScene(int index) const {
  for (auto& s : scenes_)
    if (s.index == index) return &s;
  return nullptr;
}

std::shared_ptr<AsyncOperation> Engine::queueLoad(const SceneDef* def, const std::string& label) {
  auto op = std::make_shared<AsyncOperation>();
  if (!def) {
    log::Error("LoadScene: no scene " + label + " is registered");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  Load l;
  l.op = op;
  l.scene = def->name;
  l.index = def->index;
  l.builder = std::make_unique<SceneBuilder>(*this);
  l.handle = ++sceneHandle_;
  loads_.push_back(std::move(l));
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  return queueLoad(findScene(name), "named \"" + name + "\"");
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  return queueLoad(findScene(buildIndex), "with build index " + std::to_string(buildIndex));
}

bool Engine::LoadScene(const std::string& name) {
  auto op = LoadSceneAsync(name);
  if (op->failed()) return false;
  // Build the queued load (and any queued before it) to the end at once.
  while (!op->isDone()) runLoads();
  return true;
}

void Engine::runLoads() {
  if (loads_.empty()) return;
  Load& l = loads_.front();
  const SceneDef* def = findScene(l.scene);
  constructionStack_.push_back(&l.staged);
  if (!l.built) {
    l.built = true;
    Guard(nullptr, ("building scene " + l.scene).c_str(), [&] { def->build(*l.builder); });
  } else if (l.next < l.builder->steps_.size()) {
    auto& step = l.builder->steps_[l.next++];
    Guard(nullptr, ("scene " + l.scene + " step " + step.what).c_str(), [&] { step.fn(); });
  }
  constructionStack_.pop_back();
  size_t total = l.builder->steps_.size();
  l.op->progress_ = total ? static_cast<float>(l.next) / static_cast<float>(total) : 0.0f;
  if (l.built && l.next >= total) {
    Load done = std::move(loads_.front());
    loads_.erase(loads_.begin());
    switchTo(done);
  }
}

void Engine::switchTo(Load& load) {
  // Everything that does not survive scene loads leaves, then the new scene arrives.
  std::unordered_set<const GameObject*> staged(load.staged.begin(), load.staged.end());
  std::vector<Ref<GameObject>> leaving;
  for (auto& o : objects_)
    if (o && !o->transform_->parent_ && !o->dontDestroyOnLoad_ && !staged.count(o.get()))
      leaving.emplace_back(o.get());
  for (auto& r : leaving)
    if (GameObject* g = r.get()) destroyNow(*g);
  for (Module* m : modules_) m->SceneSwitched();
  activeScene_ = load.scene;
  activeSceneIndex_ = load.index;
  std::vector<GameObject*> arriving;
  for (GameObject* g : load.staged)
    if (!g->destroyed_) arriving.push_back(g);
  release(arriving);
  load.op->progress_ = 1.0f;
  load.op->done_ = true;
  log::Info("Scene \"" + load.scene + "\" loaded");
  for (auto& fn : sceneListeners_) fn(load.scene);
}

}  // namespace kb
