#pragma once
// What a run measures of itself: the time between frame starts (the real frame rate, GPU
// waits included), the draw calls and the triangles of every frame, kept as histograms so
// that a run of any length holds the same few hundred kilobytes.

#include <cstdint>
#include <vector>

namespace kb {

class FrameStats {
 public:
  FrameStats();

  /// One frame: seconds from its start to the next frame's start, and what it drew.
  void Add(double seconds, int drawCalls, int64_t triangles);

  long long frames() const { return frames_; }
  /// Frame time in milliseconds at quantile q (0..1); 0 with no frames.
  double FrameMs(double q) const;
  double maxFrameMs() const { return maxMs_; }
  int DrawCalls(double q) const;
  int maxDrawCalls() const { return maxDraws_; }
  int64_t Triangles(double q) const;
  int64_t maxTriangles() const { return maxTris_; }

 private:
  std::vector<uint32_t> ms_;     // frame time in steps of kMsStep
  std::vector<uint32_t> draws_;  // draw calls, one bin each
  std::vector<uint32_t> tris_;   // triangles in steps of kTriStep
  long long frames_ = 0;
  double maxMs_ = 0;
  int maxDraws_ = 0;
  int64_t maxTris_ = 0;
};

}  // namespace kb
