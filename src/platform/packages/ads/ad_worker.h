#pragma once
// The thread that composes loaded adverts, away from the frame. The main thread hands it
// jobs and later takes each finished advert by its ticket; nothing else is shared.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/packages/ads/ad_creative.h"

namespace kb {

class AdWorker {
 public:
  using Job = std::function<AdCreative()>;

  AdWorker() = default;
  ~AdWorker();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  /// Queues a job (the thread starts with the first one); returns its ticket (never 0).
  uint64_t Submit(Job job);
  /// The finished advert of a ticket, waiting for it if it is not done yet. Empty for an
  /// unknown, cancelled or already taken ticket, or once the worker has stopped.
  std::optional<AdCreative> Take(uint64_t ticket);
  /// Done and waiting to be taken.
  bool IsDone(uint64_t ticket) const;
  /// Drops a job: it is skipped if not started, and its result thrown away otherwise.
  void Cancel(uint64_t ticket);
  /// Finishes the job in hand, drops the rest and joins the thread.
  void Stop();

  bool running() const { return thread_.joinable(); }
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::pair<uint64_t, Job>> queue_;
  std::unordered_map<uint64_t, AdCreative> results_;
  std::unordered_set<uint64_t> cancelled_;
  uint64_t busy_ = 0;  // ticket of the job being composed
  uint64_t nextTicket_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kb
