#pragma once
// Delayed calls: operations of behaviours called by name after a delay in scaled time,
// once or repeating. A pending call still runs after its object is deactivated or the
// behaviour disabled, and never after the behaviour is destroyed.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace kb {

class Time;

class InvokeScheduler {
 public:
  explicit InvokeScheduler(const Time& time) : time_(time) {}
  InvokeScheduler(const InvokeScheduler&) = delete;
  InvokeScheduler& operator=(const InvokeScheduler&) = delete;

  /// Schedules b's operation `name` after `delay` seconds (every `period` when repeating).
  /// An unknown name is logged once and ignored.
  void Schedule(Behaviour& b, const std::string& name, float delay, float period, bool repeat);
  void Cancel(Behaviour& b, const std::string& name);
  void CancelAll(Behaviour& b);
  bool IsPending(const Behaviour& b, const std::string& name) const;
  /// Runs every call due by now (`slack` allows for summed frame-time rounding).
  void RunDue(double slack);
  size_t pendingCount() const { return queue_.size(); }
  /// Drops every pending call without running it.
  void Clear();

 private:
  struct Entry {
    double due;
    uint64_t seq;
    bool operator<(const Entry& o) const { return due != o.due ? due < o.due : seq < o.seq; }
  };
  struct Call {
    Ref<Behaviour> target;
    std::string name;
    const InvokeTable::Op* op;
    float period;
    bool repeat;
    Entry key;
  };

  const Time& time_;
  std::set<Entry> queue_;
  std::unordered_map<uint64_t, Call> calls_;  // by seq
  uint64_t seq_ = 0;
};

}  // namespace kb
