/*
 * Gives game code short calls that pass straight on to the engine. Delayed calls and routines also
 * hand over this behaviour, so that the engine can tie them to their owner and stop them by owner.
 * Object lookups and creation need no owner and pass only their arguments. Settings and input may
 * be absent from a run, so their accessors check before dereferencing.
 */
#include "platform/scene/behaviour.h"

#include <stdexcept>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/required.h"

namespace kb {

Behaviour::~Behaviour() = default;

// One empty table serves all classes without KB_INVOCABLE; the macro overrides this with a static
// table per class.
const InvokeTable& Behaviour::invokeTable() const {
  static const InvokeTable empty;
  return empty;
}

void Behaviour::Invoke(const std::string& name, float delaySeconds) {
  // The last two arguments are the period and whether to repeat; a single call has no period.
  engine().Invoke(*this, name, delaySeconds, 0, false);
}
void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds) {
  engine().Invoke(*this, name, delaySeconds, periodSeconds, true);
}
void Behaviour::CancelInvoke(const std::string& name) {
  engine().CancelInvoke(*this, name);
}
void Behaviour::CancelInvoke() {
  engine().CancelInvoke(*this);
}
bool Behaviour::IsInvoking(const std::string& name) const {
  return engine().IsInvoking(*this, name);
}
bool Behaviour::IsInvoking() const {
  // Answered from this behaviour's own list of pending keys, without asking the engine, so that
  // list must lose a key when its call is finished or cancelled.
  return !invokes_.empty();
}

int Behaviour::StartCoroutine(Routine routine) {
  // A Routine can only be moved, since its destructor destroys the coroutine frame; ownership
  // passes to the engine here.
  return engine().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopCoroutine(int id) {
  engine().StopRoutine(*this, id);
}
void Behaviour::StopAllCoroutines() {
  engine().StopRoutines(*this);
}

Time& Behaviour::time() const {
  return engine().time();
}
Random& Behaviour::random() const {
  return engine().random();
}
Services& Behaviour::services() const {
  return engine().services();
}

Prefs& Behaviour::prefs() const {
  // Throws rather than returning null because callers get a reference. Code that can do without
  // settings should test services().prefs first.
  if (!engine().services().prefs) throw std::runtime_error("this run has no stored settings");
  return *engine().services().prefs;
}
InputState& Behaviour::input() const {
  if (!engine().services().input) throw std::runtime_error("this run has no input");
  return *engine().services().input;
}

GameObject* Behaviour::Find(const std::string& name) const {
  return engine().Find(name);
}
GameObject* Behaviour::FindWithTag(const std::string& tag) const {
  return engine().FindWithTag(tag);
}
std::vector<GameObject*> Behaviour::FindGameObjectsWithTag(const std::string& tag) const {
  return engine().FindGameObjectsWithTag(tag);
}
// The default argument where is evaluated at the call, so it names the game code's line and not
// this one; that is what lets errors be limited per calling site.
Ref<GameObject> Behaviour::Require(const std::string& nameOrPath,
                                   std::source_location where) const {
  GameObject* go = engine().Find(nameOrPath);
  if (!go)
    ReportMissingRequired(std::string(typeName()) + " on '" + gameObject().name() + "'",
                          "no active object named \"" + nameOrPath + "\"", where);
  // Reached with a null go as well, which gives the caller the empty handle to test for.
  return Ref<GameObject>(go);
}
// Works like Require, but looks up by tag.
Ref<GameObject> Behaviour::RequireWithTag(const std::string& tag,
                                          std::source_location where) const {
  GameObject* go = engine().FindWithTag(tag);
  if (!go)
    ReportMissingRequired(std::string(typeName()) + " on '" + gameObject().name() + "'",
                          "no active object tagged \"" + tag + "\"", where);
  return Ref<GameObject>(go);
}
GameObject& Behaviour::Instantiate(const Template& t) const {
  return engine().Instantiate(t);
}
GameObject& Behaviour::Instantiate(const Template& t, const Vector3& pos,
                                   const Quaternion& rot) const {
  return engine().Instantiate(t, pos, rot);
}
void Behaviour::Destroy(GameObject* obj, float delaySeconds) const {
  engine().Destroy(obj, delaySeconds);
}
void Behaviour::Destroy(Component* c) const {
  engine().Destroy(c);
}
void Behaviour::DestroyImmediate(GameObject* obj) const {
  engine().DestroyImmediate(obj);
}
void Behaviour::DontDestroyOnLoad(GameObject& obj) const {
  engine().DontDestroyOnLoad(obj);
}

}  // namespace kb
