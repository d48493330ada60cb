#pragma once
// Holds the frame time under a budget by drawing the 3D scene at fewer pixels when frames
// run long, and at more again once they have room: the render scale moves within 0.6..1.0
// (never above the quality level's own), judged on the median of half a second of frames,
// down at once and up only after a second of room, so that the picture does not pump.
// Before lowering the scale below full it gives up multisampling (once, for the run) in
// favour of the cheap edge smoothing.

#include <vector>

namespace kb {

class AdaptiveResolution {
 public:
  static constexpr float kMinScale = 0.6f;
  static constexpr float kMaxScale = 1.0f;

  /// Off (the default) holds the scale at 1.0: screenshots and render tests stay comparable.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  /// Seconds a frame may take (1/60 by default).
  void setBudget(double seconds) { budget_ = seconds; }
  double budget() const { return budget_; }

  /// One frame's time, start to start (the GPU's part included).
  void AddFrame(double seconds);

  /// The render scale the frames are held to, 0.6..1.0.
  float scale() const { return scale_; }
  /// Multisampling has been found too dear for the budget here.
  bool multisamplingDropped() const { return msaaDropped_; }
  /// The frames are drawn with multisampling now (the renderer says so each frame).
  void setMultisampling(bool on) { msaaOn_ = on; }

 private:
  bool enabled_ = false;
  double budget_ = 1.0 / 60.0;
  float scale_ = kMaxScale;
  bool msaaOn_ = false, msaaDropped_ = false;
  int roomyWindows_ = 0;  // windows in a row with room to spare
  std::vector<double> window_;
};

}  // namespace kb
