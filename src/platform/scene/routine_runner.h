#pragma once
// Routines: coroutines of behaviours, resumed once per frame (or when their wait in
// scaled time is over). A routine runs up to its first wait when started, and stops
// when its object is deactivated or destroyed.

#include <cstdint>
#include <map>

#include "platform/runtime/routine.h"

namespace kb {

class Behaviour;
class Time;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  /// Starts r for b; returns its id, or 0 when it did not start.
  int Start(Behaviour& b, Routine r);
  void Stop(Behaviour& b, int id);
  void StopAll(Behaviour& b);
  /// Resumes every routine that is due this frame (`slack` as for delayed calls).
  void RunDue(double slack);
  /// Drops every routine without resuming it.
  void Clear() { slots_.clear(); }

 private:
  struct Slot {
    Behaviour* owner;
    Routine routine;
    int64_t startFrame;
    bool running = false;
    bool cancelled = false;
  };
  /// Resumes one routine; false once it has finished or failed.
  bool step(Slot& slot);
  void forget(Behaviour& owner, int id);

  const Time& time_;
  std::map<int, Slot> slots_;  // by id, in start order
  int seq_ = 0;
};

}  // namespace kb
