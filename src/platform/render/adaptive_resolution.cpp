#include "platform/render/adaptive_resolution.h"

#include <algorithm>
#include <cmath>

namespace kb {

namespace {
constexpr size_t kWindow = 30;    // frames judged together (half a second at 60)
constexpr double kOver = 1.05;    // a median over budget x this lowers the scale
constexpr double kRoom = 0.75;    // ... under budget x this leaves room to raise it
constexpr int kRoomyWindows = 2;  // windows in a row with room before it goes up
constexpr float kStepUp = 0.05f;
constexpr float kMinStepDown = 0.05f;
}  // namespace

void AdaptiveResolution::setEnabled(bool on) {
  enabled_ = on;
  window_.clear();
  roomyWindows_ = 0;
  if (!on) {
    scale_ = kMaxScale;
    msaaDropped_ = false;
  }
}

void AdaptiveResolution::AddFrame(double seconds) {
  if (!enabled_ || !(seconds > 0)) return;
  window_.push_back(seconds);
  if (window_.size() < kWindow) return;
  std::nth_element(window_.begin(), window_.begin() + window_.size() / 2, window_.end());
  const double median = window_[window_.size() / 2];
  window_.clear();
  if (median > budget_ * kOver) {
    roomyWindows_ = 0;
    if (msaaOn_ && !msaaDropped_) {
      msaaDropped_ = true;  // the dearest part goes first, and for good
      return;
    }
    // The cost goes with the pixels, the square of the scale.
    const float want = scale_ * static_cast<float>(std::sqrt(budget_ / median));
    scale_ = std::clamp(std::min(want, scale_ - kMinStepDown), kMinScale, kMaxScale);
    return;
  }
  if (median < budget_ * kRoom && scale_ < kMaxScale) {
    if (++roomyWindows_ >= kRoomyWindows) {
      roomyWindows_ = 0;
      scale_ = std::min(kMaxScale, scale_ + kStepUp);
    }
    return;
  }
  roomyWindows_ = 0;
}

}  // namespace kb
