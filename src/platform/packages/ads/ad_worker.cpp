/*
 * Composes adverts on one thread, started by the first job, which takes them in order of
 * submission. A ticket moves from queue_ to busy_ to results_, all under mutex_, and Take waits on
 * done_ until it has a result or can no longer get one.
 */
#include "platform/packages/ads/ad_worker.h"

#include <algorithm>

namespace kb {

AdWorker::~AdWorker() {
  Stop();
}

uint64_t AdWorker::Submit(Job job) {
  std::lock_guard lock(mutex_);
  const uint64_t ticket = ++nextTicket_;
  if (stopping_) return ticket;  // never done: Take gives nothing
  queue_.emplace_back(ticket, std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_one();
  return ticket;
}

std::optional<AdCreative> AdWorker::Take(uint64_t ticket) {
  std::unique_lock lock(mutex_);
  auto queued = [&] {
    return busy_ == ticket || std::any_of(queue_.begin(), queue_.end(),
                                          [&](const auto& j) { return j.first == ticket; });
  };
  // A ticket that is neither queued, in hand nor finished ends the wait at once instead of
  // blocking forever.
  done_.wait(lock, [&] { return stopping_ || results_.count(ticket) || !queued(); });
  auto it = results_.find(ticket);
  if (it == results_.end()) return std::nullopt;
  AdCreative c = std::move(it->second);
  results_.erase(it);
  return c;
}

bool AdWorker::IsDone(uint64_t ticket) const {
  std::lock_guard lock(mutex_);
  return results_.count(ticket) > 0;
}

void AdWorker::Cancel(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  results_.erase(ticket);
  auto it =
      std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.first == ticket; });
  if (it != queue_.end())
    queue_.erase(it);
  else if (busy_ == ticket)
    cancelled_.insert(ticket);
}

void AdWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    wake_.notify_all();
    done_.notify_all();
  }
  // Joined outside the lock, because Run needs the mutex to finish; a thread cannot join itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto [ticket, job] = std::move(queue_.front());
    queue_.pop_front();
    busy_ = ticket;
    // Composing without the lock lets Submit and Cancel go on meanwhile.
    lock.unlock();
    std::optional<AdCreative> made;
    try {
      made = job();
    } catch (...) {
      // Left without a result: taking it reads as a failed load.
    }
    lock.lock();
    busy_ = 0;
    // The erase comes first so the cancel mark is cleared whatever the job produced.
    if (cancelled_.erase(ticket) == 0 && !stopping_ && made)
      results_.emplace(ticket, std::move(*made));
    done_.notify_all();
  }
}

}  // namespace kb
