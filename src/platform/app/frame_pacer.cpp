#include "platform/app/frame_pacer.h"

#include <algorithm>

namespace kb {

namespace {
// Frames watched before judging whether the swap waits for the display.
constexpr size_t kWatchFrames = 30;
// Frames faster than this share of the refresh period mean the swap does not wait.
constexpr double kTooFast = 0.8;
}  // namespace

FramePacer::FramePacer(int cap, bool vsync, int refreshHz) {
  if (cap > 0) {
    hz_ = cap;
    capping_ = true;
    return;
  }
  if (cap == 0) return;
  hz_ = refreshHz > 0 ? refreshHz : 60;
  automatic_ = true;
  // Without vsync nothing else holds the frame rate down.
  capping_ = !vsync;
}

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point frameStart,
                                                      Clock::time_point now) {
  if (automatic_ && !capping_) {
    // Watch the frames: if they keep coming faster than the display refreshes, the swap
    // does not wait for it and the cap takes over (for good).
    if (haveLast_)
      intervals_.push_back(std::chrono::duration<double>(frameStart - lastStart_).count());
    lastStart_ = frameStart;
    haveLast_ = true;
    if (intervals_.size() >= kWatchFrames) {
      std::nth_element(intervals_.begin(), intervals_.begin() + intervals_.size() / 2,
                       intervals_.end());
      capping_ = intervals_[intervals_.size() / 2] < kTooFast / hz_;
      intervals_.clear();
    }
  }
  if (!capping_) return now;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz_));
  // Deadlines a period apart keep the average rate exact; a frame that ran long starts the
  // count again rather than rushing the next ones to catch up.
  if (!haveDeadline_ || deadline_ + period < frameStart) deadline_ = frameStart;
  haveDeadline_ = true;
  deadline_ += period;
  return std::max(now, deadline_);
}

}  // namespace kb
