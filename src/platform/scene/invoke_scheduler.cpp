/*
 * Runs named operations later by keeping each pending call in two structures joined by a sequence
 * number: queue_ sorts by due time, calls_ holds what to run. Schedule fills both and records the
 * number in the behaviour's invokes_, which the cancel and query methods walk. RunDue takes due
 * entries off the front of queue_ and calls them through GuardCall.
 */
#include "platform/scene/invoke_scheduler.h"

#include <algorithm>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/scene/call_guard.h"

namespace kb {

void InvokeScheduler::Schedule(Behaviour& b, const std::string& name, float delay, float period,
                               bool repeat) {
  if (b.stopped_ || b.destroyed()) return;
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
  // A negative delay counts as 0. The growing number breaks ties, so calls due at the same time
  // run in the order they were scheduled.
  Entry key{time_.timeAsDouble() + std::max(0.0f, delay), ++seq_};
  queue_.insert(key);
  calls_.emplace(key.seq, Call{Ref<Behaviour>(b), name, op, period, repeat, key});
  b.invokes_.push_back(key.seq);
}

void InvokeScheduler::Cancel(Behaviour& b, const std::string& name) {
  auto& list = b.invokes_;
  for (size_t i = 0; i < list.size();) {
    auto it = calls_.find(list[i]);
    if (it != calls_.end() && it->second.name == name) {
      queue_.erase(it->second.key);
      calls_.erase(it);
      // The last element fills the gap, and i stays put because that element has not been checked
      // yet.
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

void InvokeScheduler::CancelAll(Behaviour& b) {
  for (uint64_t seq : b.invokes_) {
    auto it = calls_.find(seq);
    if (it == calls_.end()) continue;
    queue_.erase(it->second.key);
    calls_.erase(it);
  }
  b.invokes_.clear();
}

bool InvokeScheduler::IsPending(const Behaviour& b, const std::string& name) const {
  for (uint64_t seq : b.invokes_) {
    auto it = calls_.find(seq);
    if (it != calls_.end() && it->second.name == name) return true;
  }
  return false;
}

void InvokeScheduler::RunDue(double slack) {
  const double now = time_.timeAsDouble() + slack;
  while (!queue_.empty() && queue_.begin()->due <= now) {
    Entry key = *queue_.begin();
    queue_.erase(queue_.begin());
    auto it = calls_.find(key.seq);
    if (it == calls_.end()) continue;
    Behaviour* b = it->second.target.get();
    if (!b || b->stopped_) {
      calls_.erase(it);
      continue;
    }
    const InvokeTable::Op* op = it->second.op;
    // The next due time counts from the old one, not from now, so a long frame catches up: due
    // 1.0, period 0.25 and now 1.6 give runs for 1.0, 1.25 and 1.5 in one pass, leaving 1.75
    // queued.
    if (it->second.repeat) {
      // Re-arm before the call so the operation may cancel itself.
      Entry next{key.due + it->second.period, ++seq_};
      Call call = std::move(it->second);
      calls_.erase(it);
      call.key = next;
      queue_.insert(next);
      // Without this swap Cancel could not find the re-armed call through invokes_.
      std::replace(b->invokes_.begin(), b->invokes_.end(), key.seq, next.seq);
      calls_.emplace(next.seq, std::move(call));
    } else {
      calls_.erase(it);
      auto& list = b->invokes_;
      list.erase(std::remove(list.begin(), list.end(), key.seq), list.end());
    }
    GuardCall(b, "a delayed call", [&] { (*op)(*b); });
  }
}

void InvokeScheduler::Clear() {
  queue_.clear();
  calls_.clear();
}

}  // namespace kb
