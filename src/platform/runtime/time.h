#pragma once
// Game time. Frame time and time since start are scaled by the time scale; the
// unscaled variants are not. Physics and FixedUpdate run at a fixed step of scaled time.

#include <cstdint>

namespace kb {

class Time {
 public:
  /// Seconds the current frame advanced, scaled (inside a fixed step: the fixed step).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since the run started.
  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  /// Unscaled run time at full precision (a float's steps grow coarse in long runs).
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  float timeScale() const { return timeScale_; }
  /// Negative scales are treated as 0.
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  /// Advances the clocks by one frame of `unscaledDt` real seconds.
  void BeginFrame(float unscaledDt) {
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDt;
    ++frameCount_;
  }
  void SetInFixedStep(bool v) { inFixedStep_ = v; }
  /// Scaled time of the fixed-step clock (advances by the fixed step).
  double fixedTime() const { return fixedTime_; }
  void AdvanceFixedTime() { fixedTime_ += fixedDeltaTime_; }

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace kb
