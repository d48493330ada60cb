#include "platform/app/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {
constexpr double kMsStep = 0.02;   // 20 us bins
constexpr size_t kMsBins = 50000;  // up to a second; longer frames share the last bin
constexpr size_t kDrawBins = 4096;
constexpr int64_t kTriStep = 64;
constexpr size_t kTriBins = 65536;  // up to four million triangles

template <class T>
size_t Bin(T value, T step, size_t bins) {
  if (value <= 0) return 0;
  return std::min(bins - 1, static_cast<size_t>(value / step));
}

/// The bin that holds the q-quantile of `count` samples.
size_t QuantileBin(const std::vector<uint32_t>& h, long long count, double q) {
  if (count <= 0) return 0;
  const long long rank =
      std::clamp(static_cast<long long>(std::ceil(q * static_cast<double>(count))), 1LL, count);
  long long seen = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    seen += h[i];
    if (seen >= rank) return i;
  }
  return h.size() - 1;
}
}  // namespace

FrameStats::FrameStats() : ms_(kMsBins), draws_(kDrawBins), tris_(kTriBins) {}

void FrameStats::Add(double seconds, int drawCalls, int64_t triangles) {
  const double ms = seconds * 1000.0;
  ms_[Bin(ms, kMsStep, kMsBins)]++;
  draws_[Bin(drawCalls, 1, kDrawBins)]++;
  tris_[Bin(triangles, kTriStep, kTriBins)]++;
  maxMs_ = std::max(maxMs_, ms);
  maxDraws_ = std::max(maxDraws_, drawCalls);
  maxTris_ = std::max(maxTris_, triangles);
  ++frames_;
}

double FrameStats::FrameMs(double q) const {
  if (frames_ == 0) return 0;
  // The middle of the bin, but never past the longest frame seen.
  return std::min(maxMs_, (static_cast<double>(QuantileBin(ms_, frames_, q)) + 0.5) * kMsStep);
}

int FrameStats::DrawCalls(double q) const {
  if (frames_ == 0) return 0;
  return std::min(maxDraws_, static_cast<int>(QuantileBin(draws_, frames_, q)));
}

int64_t FrameStats::Triangles(double q) const {
  if (frames_ == 0) return 0;
  return std::min(maxTris_,
                  static_cast<int64_t>(QuantileBin(tris_, frames_, q)) * kTriStep + kTriStep / 2);
}

}  // namespace kb
