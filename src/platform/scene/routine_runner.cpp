/*
 * Drives the coroutines of behaviours, holding each in a slot keyed by id and listing that id in
 * its owner's routines_. Start runs the first stretch at once, and RunDue resumes the rest on
 * later frames. Both go through step, which reports exceptions and turns a requested wait into a
 * wake-up time. A routine stopped during its own step is only flagged, and whoever called step
 * erases it afterwards.
 */
#include "platform/scene/routine_runner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/call_guard.h"
#include "platform/scene/game_object.h"

namespace kb {

int RoutineRunner::Start(Behaviour& b, Routine r) {
  if (!r.valid()) return 0;
  if (b.stopped_ || !b.gameObject().activeInHierarchy()) {
    log::Error(std::string("StartCoroutine: ") + b.typeName() + " on '" + b.gameObject().name() +
               "' cannot start a routine while its object is inactive");
    return 0;
  }
  int id = ++seq_;
  auto [it, ok] = slots_.emplace(id, Slot{&b, std::move(r), time_.frameCount()});
  b.routines_.push_back(id);
  // The routine may start others from here: inserting into a std::map leaves the reference to this
  // slot valid.
  step(it->second);
  auto again = slots_.find(id);
  if (again != slots_.end() && (again->second.cancelled || again->second.routine.done())) {
    forget(b, id);
    slots_.erase(again);
  }
  // The id is returned even if the routine already finished or failed in its first step.
  return id;
}

bool RoutineRunner::step(Slot& slot) {
  auto& promise = slot.routine.promise();
  slot.running = true;
  slot.routine.handle().resume();
  slot.running = false;
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      ReportGameException(slot.owner, "a routine", e.what());
    } catch (...) {
      ReportGameException(slot.owner, "a routine", "unknown exception");
    }
    slot.cancelled = true;
    return false;
  }
  if (slot.routine.done()) return false;
  if (promise.waitSeconds >= 0) {
    // A wait of 0.5 requested at time 2.0 gives wakeAt 2.5. The request is then reset to -1, so it
    // is not applied again after the next resume.
    promise.wakeAt = time_.timeAsDouble() + promise.waitSeconds;
    promise.waitSeconds = -1;
  }
  return true;
}

void RoutineRunner::forget(Behaviour& owner, int id) {
  auto& list = owner.routines_;
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

void RoutineRunner::Stop(Behaviour& b, int id) {
  auto it = slots_.find(id);
  if (it == slots_.end() || it->second.owner != &b) return;
  forget(b, id);
  if (it->second.running)
    it->second.cancelled = true;  // erased once it returns from its step
  else
    slots_.erase(it);
}

void RoutineRunner::StopAll(Behaviour& b) {
  // Works on a copy because Stop removes ids from routines_ through forget.
  auto ids = b.routines_;
  for (int id : ids) Stop(b, id);
  b.routines_.clear();
}

void RoutineRunner::RunDue(double slack) {
  if (slots_.empty()) return;
  const int64_t frame = time_.frameCount();
  const double now = time_.timeAsDouble() + slack;
  // The ids are collected first because a step can add or erase slots. Routines started in this
  // frame are left out, since Start has already run their first stretch; one started in frame 10
  // is next considered in frame 11.
  std::vector<int> ids;
  ids.reserve(slots_.size());
  for (auto& [id, slot] : slots_)
    if (slot.startFrame < frame) ids.push_back(id);
  for (int id : ids) {
    auto it = slots_.find(id);
    if (it == slots_.end() || it->second.cancelled) continue;
    auto& promise = it->second.routine.promise();
    if (promise.wakeAt >= 0 && promise.wakeAt > now) continue;
    Behaviour* owner = it->second.owner;
    bool alive = step(it->second);
    // Looked up again because the step ran game code that may have changed slots_.
    it = slots_.find(id);
    if (it == slots_.end()) continue;
    if (!alive || it->second.cancelled) {
      forget(*owner, id);
      slots_.erase(it);
    }
  }
}

}  // namespace kb
