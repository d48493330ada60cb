#pragma once
// An event of a UI widget (a click, a changed value). Listeners come from two places:
// the scene data wires persistent ones when it builds the scene, game code adds its own
// at run time. RemoveAllListeners drops only the ones code added.

#include <functional>
#include <utility>
#include <vector>

namespace kb {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// A listener added by game code at run time; returns an id for RemoveListener.
  int AddListener(Listener fn) { return add(std::move(fn), false); }
  /// A listener wired by the scene data; RemoveAllListeners leaves it in place.
  int AddPersistentListener(Listener fn) { return add(std::move(fn), true); }
  /// Removes one code-added listener by the id AddListener gave.
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id && !e.persistent; });
  }
  /// Removes every listener code added; the scene data's stay.
  void RemoveAllListeners() {
    std::erase_if(entries_, [](const Entry& e) { return !e.persistent; });
  }

  /// Listeners of both kinds.
  int listenerCount() const { return static_cast<int>(entries_.size()); }
  int persistentListenerCount() const {
    int n = 0;
    for (auto& e : entries_) n += e.persistent;
    return n;
  }

  /// Calls the scene data's listeners, then code's, each in the order added. Listeners
  /// added or removed during the call take effect from the next one.
  void Invoke(Args... args) const {
    InvokeEach([&](const Listener& fn) { fn(args...); });
  }
  /// As Invoke, but hands each call to `run` (the widgets use it so one failing
  /// listener is logged and the others still run).
  template <class Run>
  void InvokeEach(Run&& run) const {
    std::vector<Listener> order;
    order.reserve(entries_.size());
    for (auto& e : entries_)
      if (e.persistent) order.push_back(e.fn);
    for (auto& e : entries_)
      if (!e.persistent) order.push_back(e.fn);
    for (auto& fn : order) run(fn);
  }

 private:
  struct Entry {
    int id;
    bool persistent;
    Listener fn;
  };
  int add(Listener fn, bool persistent) {
    entries_.push_back({++nextId_, persistent, std::move(fn)});
    return nextId_;
  }
  std::vector<Entry> entries_;
  int nextId_ = 0;
};

}  // namespace kb
