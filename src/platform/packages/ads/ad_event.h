#pragma once
// Events an advert raises. Every one is delivered on the main thread, from the advert
// service's frame update, with the advert that raised it as the sender.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kb {

class AdUnit;

/// The data of an event that carries nothing.
struct AdEventArgs {};

/// Why a load failed, in the service's words.
struct AdFailedToLoadEventArgs {
  std::string Message;
};

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(AdUnit& sender, const Args& args)>;

  /// Adds a handler; returns an id for Unsubscribe.
  int Subscribe(Handler fn) {
    handlers_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  int handlerCount() const { return static_cast<int>(handlers_.size()); }

  /// Calls every handler in the order added; handlers added meanwhile wait for the next raise.
  void Raise(AdUnit& sender, const Args& args) const {
    std::vector<Handler> now;
    now.reserve(handlers_.size());
    for (auto& e : handlers_) now.push_back(e.fn);
    for (auto& fn : now) fn(sender, args);
  }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 0;
};

}  // namespace kb
