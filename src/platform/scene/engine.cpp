/*
 * Drives the frame and moves objects and components between pending, active and destroyed. New
 * objects, released builds and SetActive all end in propagateActive, which works out the active
 * state down the tree and sends components through activateComponent or deactivateComponent.
 * Destruction is either immediate, through destroyNow and destroyComponentNow, or queued until
 * runDestroys reaches those same two. Game callbacks may create, disable or destroy things while
 * the engine walks its objects, so the walks use copies, Ref handles or indexes and test the state
 * again after callbacks.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/runtime/log.h"

namespace kb {

namespace {
// Scaled-time comparisons allow for the rounding of summed float frame times.
constexpr double kTimeSlack = 1e-7;
// At most this much scaled time is caught up in fixed steps per frame (a long stall
// would otherwise run hundreds of steps).
constexpr double kMaxFixedCatchUp = 0.25;
}  // namespace

Engine::Engine() = default;

// OnDisable and OnDestroy are not sent here; Shutdown delivers them, so it has to run first if the
// game is to see them.
Engine::~Engine() {
  // No game calls from here on: routines are dropped first (their frames may refer to
  // behaviours), then the objects.
  routines_.Clear();
  invokes_.Clear();
  registry_.DropAll();
}

void Engine::RemoveModule(Module* m) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end());
}

void Engine::ReportException(const Component* who, const char* what, const char* message) {
  ReportGameException(who, what, message);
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
  go.sceneHandle_ = scenes_.latestHandle();
  registry_.Add(std::move(obj));
  if (!constructionStack_.empty()) {
    go.pending_ = true;
    constructionStack_.back()->push_back(&go);
    if (int handle = scenes_.handleFor(constructionStack_.back())) go.sceneHandle_ = handle;
  }
  if (parent) {
    go.transform_->parent_ = parent;
    parent->children_.push_back(go.transform_);
    if (parent->gameObject().pending_ && !go.pending_) go.pending_ = true;
  }
  propagateActive(go);
}

// A nested level pushes the same list again, so objects from a template built inside another
// construction wait for the outermost end.
void Engine::BeginConstruction() {
  constructionStack_.push_back(constructionStack_.empty() ? &construction_
                                                          : constructionStack_.back());
}

void Engine::EndConstruction() {
  if (constructionStack_.empty()) return;
  constructionStack_.pop_back();
  if (constructionStack_.empty() && !construction_.empty()) {
    // The list is swapped out first because release runs Awake calls, which may start a
    // construction of their own and fill construction_ again.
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
    // The pose is set while the objects are still pending, so Awake and OnEnable already see the
    // final position.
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
  // All pending flags are cleared before the first activation, because propagateActive walks from
  // parent to child and would leave a still pending child inactive.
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
    // For a released parent P with child C, only P is activated here; the walk below P reaches C.
    if (p && set.count(p)) continue;
    propagateActive(*o);
  }
}

void Engine::componentAttached(GameObject& go, Component& c) {
  registry_.ComponentsChanged();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) registry_.AddBehaviour(*b);
  if (go.activeInHierarchy_) activateComponent(c);
}

void Engine::activateComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& go = *c.owner_;
  if (!c.awoken_) {
    // Set before the call so that Awake runs once even if it throws or toggles the component
    // itself. A disabled component gets Awake as well.
    c.awoken_ = true;
    Guard(&c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have destroyed, disabled or deactivated things, or already enabled this component
  // through a nested call, so the state is read again.
  if (c.destroyed_ || !go.activeInHierarchy_ || !c.enabled_ || c.enableCalled_) return;
  c.enableCalled_ = true;
  // A behaviour disabled and enabled again before its Start is queued twice; runStarts skips the
  // second entry.
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_) pendingStart_.push_back(b);
  Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::deactivateComponent(Component& c) {
  // Only a delivered OnEnable is answered with OnDisable; clearing the flag first keeps a nested
  // call from sending it twice.
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::setEnabled(Component& c, bool on) {
  c.enabled_ = on;
  // On an inactive object only the flag changes; it takes effect when propagateActive next
  // activates the object.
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
    // The copied shared pointers keep each component alive and the loop valid while callbacks add
    // or remove components.
    auto comps = go.components_;
    for (auto& c : comps) {
      if (!self || go.activeInHierarchy_ != now) return;  // a callback changed things again
      if (now)
        activateComponent(*c);
      else
        deactivateComponent(*c);
    }
    // Deactivating the object ends the routines of its disabled behaviours too;
    // deactivateComponent alone does not call StopAll.
    if (!now)
      for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.StopAll(*b);
    if (!self || go.activeInHierarchy_ != now) return;
  }
  auto children = go.transform_->children_;
  // Refs let a child destroyed by a sibling's callback be skipped.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children.size());
  for (Transform* t : children) kids.emplace_back(t->gameObject());
  for (auto& k : kids)
    if (GameObject* g = k.get()) propagateActive(*g);
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
  // leaveScene tests the mark on roots only, and destroyNow takes whole subtrees, so marking the
  // root keeps the entire tree.
  obj.transform().root().gameObject().dontDestroyOnLoad_ = true;
}

void Engine::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->destroyed_) return;
  // At scaled time 10 a delay of 2.5 is stored as due at 12.5. destroyQueued_ stays clear, so a
  // plain Destroy can still overtake it.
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
  // Each child removes itself from children_ during its own destroyNow, so the loop needs a copy.
  auto children = go.transform_->children_;
  for (Transform* t : children)
    if (!t->destroyed_) destroyNow(t->gameObject());
  if (go.destroyed_) return;
  // Set before the callbacks, so a destroy request for this object from OnDestroy returns at once.
  go.destroyed_ = true;
  for (auto& c : go.components_) {
    // Components that never woke get no OnDestroy. The transform is marked awoken from
    // construction, so it is excluded by type.
    if (c->awoken_ && !dynamic_cast<Transform*>(c.get()))
      Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) retireBehaviour(*b);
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
    scenes_.Unstage(go);
  }
  registry_.Remove(go);
}

void Engine::retireBehaviour(Behaviour& b) {
  b.stopped_ = true;
  invokes_.CancelAll(b);
  routines_.StopAll(b);
  registry_.RemoveBehaviour(b);
}

void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  deactivateComponent(c);
  if (c.destroyed_) return;
  if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) retireBehaviour(*b);
  auto& comps = c.owner_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      // Ownership moves to the registry instead of ending here, because c may be the component
      // whose own method asked for this.
      registry_.Bury(std::move(*it));
      comps.erase(it);
      registry_.ComponentsChanged();
      break;
    }
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
  return registry_.Find(nameOrPath);
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  return registry_.FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  return registry_.FindAllWithTag(tag);
}

std::vector<GameObject*> Engine::AllObjects() const {
  return registry_.All();
}

size_t Engine::objectCount() const {
  return registry_.count();
}

// ---------------------------------------------------------------------------------------
// Delayed calls and routines

void Engine::Invoke(Behaviour& b, const std::string& name, float delay, float period, bool repeat) {
  invokes_.Schedule(b, name, delay, period, repeat);
}

void Engine::CancelInvoke(Behaviour& b, const std::string& name) {
  invokes_.Cancel(b, name);
}

void Engine::CancelInvoke(Behaviour& b) {
  invokes_.CancelAll(b);
}

bool Engine::IsInvoking(const Behaviour& b, const std::string& name) const {
  return invokes_.IsPending(b, name);
}

int Engine::StartRoutine(Behaviour& b, Routine r) {
  return routines_.Start(b, std::move(r));
}

void Engine::StopRoutine(Behaviour& b, int id) {
  routines_.Stop(b, id);
}

void Engine::StopRoutines(Behaviour& b) {
  routines_.StopAll(b);
}

// ---------------------------------------------------------------------------------------
// Frames

void Engine::Tick(float unscaledDt) {
  time_.BeginFrame(unscaledDt);
  // Starts come after the fixed steps, so a behaviour gets its first FixedUpdate no earlier than
  // the frame after its Start.
  runFixedSteps();
  runStarts();

  const auto& behaviours = registry_.behaviours();
  // Indexing with a fresh size each round tolerates behaviours added by an Update; those have not
  // started, so they wait for the next frame.
  for (size_t i = 0; i < behaviours.size(); ++i) {
    Behaviour* b = behaviours[i];
    if (b && b->started_ && b->wantsUpdate_ && b->isActiveAndEnabled())
      Guard(b, "Update", [b] { b->Update(); });
  }

  for (Module* m : modules_) m->Animate(time_.deltaTime());

  invokes_.RunDue(kTimeSlack);
  routines_.RunDue(kTimeSlack);

  for (size_t i = 0; i < behaviours.size(); ++i) {
    Behaviour* b = behaviours[i];
    if (b && b->started_ && b->wantsLateUpdate_ && b->isActiveAndEnabled())
      Guard(b, "LateUpdate", [b] { b->LateUpdate(); });
  }

  for (Module* m : modules_) m->Render();

  runDestroys();

  for (Module* m : modules_) m->FrameEnd();

  scenes_.RunStep();
  // Compacting and freeing come last, when no behaviour loop of this frame is still using the old
  // slots and objects.
  registry_.Compact();
  registry_.FreeRemoved();
}

void Engine::runFixedSteps() {
  // Fixed steps of scaled time.
  const double fixedDt = time_.fixedDeltaTime();
  // A stall that adds 2 seconds is cut to 0.25; with a fixed step of 0.02 that gives 12 steps and
  // carries 0.01 into the next frame. A fixed step of zero or less runs none.
  fixedAccumulator_ = std::min(fixedAccumulator_ + time_.deltaTime(), kMaxFixedCatchUp);
  const auto& behaviours = registry_.behaviours();
  while (fixedDt > 0 && fixedAccumulator_ + kTimeSlack >= fixedDt) {
    fixedAccumulator_ -= fixedDt;
    time_.SetInFixedStep(true);
    for (size_t i = 0; i < behaviours.size(); ++i) {
      Behaviour* b = behaviours[i];
      if (b && b->started_ && b->wantsFixedUpdate_ && b->isActiveAndEnabled())
        Guard(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    }
    for (Module* m : modules_) m->FixedStep(static_cast<float>(fixedDt));
    time_.AdvanceFixedTime();
    time_.SetInFixedStep(false);
    for (Module* m : modules_) m->AfterFixedStep();
  }
}

void Engine::runStarts() {
  // Starts due this frame.
  if (pendingStart_.empty()) return;
  std::vector<Behaviour*> starts;
  // Behaviours queued by these Start calls go into the emptied list and start next frame.
  starts.swap(pendingStart_);
  std::vector<Ref<Behaviour>> held(starts.begin(), starts.end());
  for (auto& r : held) {
    Behaviour* b = r.get();
    // A behaviour that is inactive now loses its entry, but activateComponent queues it again when
    // it is next enabled, as started_ is still false.
    if (!b || b->stopped_ || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    Guard(b, "Start", [b] { b->Start(); });
  }
}

void Engine::runDestroys() {
  // Deferred destroys.
  if (!delayedDestroys_.empty()) {
    const double now = time_.timeAsDouble() + kTimeSlack;
    std::vector<Delayed> keep;
    std::vector<Ref<GameObject>> due;
    // With now at 12.5, an entry due at 12.5 is taken and one due at 12.6 is kept. Destroy then
    // queues the taken objects, so the loop below removes them in this same frame.
    for (auto& d : delayedDestroys_) (d.due <= now ? due.push_back(d.obj) : keep.push_back(d));
    delayedDestroys_.swap(keep);
    for (auto& r : due)
      if (GameObject* g = r.get()) Destroy(g);
  }
  // OnDisable and OnDestroy may queue further destroys, so this repeats until both queues are
  // empty. Each queue is emptied before its batch runs, so new requests are not lost.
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
}

void Engine::CallOnGUI() {
  const auto& behaviours = registry_.behaviours();
  for (size_t i = 0; i < behaviours.size(); ++i) {
    Behaviour* b = behaviours[i];
    // Needs Awake but not Start, so OnGUI can come before a behaviour's first Update.
    if (b && b->awoken_ && b->wantsGUI_ && b->isActiveAndEnabled())
      Guard(b, "OnGUI", [b] { b->OnGUI(); });
  }
}

void Engine::Shutdown() {
  // The roots are gathered as Refs first, because destroying one may destroy others or change the
  // object list.
  std::vector<Ref<GameObject>> roots;
  for (auto& o : registry_.objects())
    if (o && !o->transform_->parent_) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (GameObject* g = r.get()) destroyNow(*g);
  routines_.Clear();
  registry_.Compact(true);
  registry_.FreeRemoved();
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuild build) {
  scenes_.Register(name, buildIndex, std::move(build));
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  return scenes_.Queue(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  return scenes_.Queue(buildIndex);
}

bool Engine::LoadScene(const std::string& name) {
  return scenes_.LoadNow(name);
}

void Engine::leaveScene(const std::vector<GameObject*>& staged) {
  // Staged objects are already in the registry, so this set tells them apart from the roots of the
  // scene being left.
  std::unordered_set<const GameObject*> arriving(staged.begin(), staged.end());
  std::vector<Ref<GameObject>> leaving;
  for (auto& o : registry_.objects())
    if (o && !o->transform_->parent_ && !o->dontDestroyOnLoad_ && !arriving.count(o.get()))
      leaving.emplace_back(o.get());
  for (auto& r : leaving)
    if (GameObject* g = r.get()) destroyNow(*g);
  for (Module* m : modules_) m->SceneSwitched();
}

}  // namespace kb
