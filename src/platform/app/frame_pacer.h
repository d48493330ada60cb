#pragma once
// How long the window waits after each frame so that it never runs faster than it should:
// at the cap the player asked for (--fps-cap N), or, by default, at the display's refresh
// whenever the swap does not wait for it itself (vsync off, or asked for but not honoured,
// as under a virtual display). Without this a fast frame spins at hundreds of frames a
// second and burns cores for nothing.

#include <chrono>
#include <vector>

namespace kb {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  /// cap: frames per second at most; 0: none at all; below 0: the display's refresh
  /// (`refreshHz`, 60 when unknown) unless the swap is seen to wait for it.
  FramePacer(int cap, bool vsync, int refreshHz);

  /// Call once a frame has been shown, with the time it started; returns when the next one
  /// may start (`now` or later).
  Clock::time_point NextFrameAt(Clock::time_point frameStart, Clock::time_point now);

  /// Frames per second being held to (0: none).
  double capHz() const { return capping_ ? hz_ : 0.0; }

 private:
  double hz_ = 0;
  bool automatic_ = false;
  bool capping_ = false;
  Clock::time_point deadline_{};
  bool haveDeadline_ = false;
  std::vector<double> intervals_;  // seconds between frame starts, while watching the swap
  Clock::time_point lastStart_{};
  bool haveLast_ = false;
};

}  // namespace kb
