#include "platform/render/quality_settings.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace kb {

QualitySettings::QualitySettings() {
  // The scale is the share of the window's pixels the 3D scene is drawn at; the UI stays
  // sharp. The fog closes in before the draw distance, so the far edge never shows.
  // The last column is the draw distance where a software rasteriser draws.
  //          name         scale  AA  per pixel shadows  map   reach  draw distance  shadow every
  levels_ = {{"Very Low", 0.5f, 0, false, false, 512, 30.0f, 170.0f, 1, 170.0f},
             {"Low", 0.6f, 0, false, false, 1024, 40.0f, 220.0f, 1, 200.0f},
             {"Medium", 0.75f, 0, false, false, 1024, 40.0f, 280.0f, 1, 220.0f},
             {"High", 1.0f, 2, true, true, 1024, 40.0f, 380.0f, 2, 280.0f},
             {"Very High", 1.0f, 4, true, true, 1024, 45.0f, 450.0f, 2, 300.0f},
             {"Ultra", 1.0f, 4, true, true, 2048, 100.0f, 800.0f, 1, 500.0f}};
}

void QualitySettings::SetQualityLevel(int index) {
  if (index < 0 || index >= kCount) {
    int near = std::clamp(index, 0, kCount - 1);
    log::Error("quality level " + std::to_string(index) + " does not exist (0.." +
               std::to_string(kCount - 1) + "); using " + std::to_string(near) + " \"" +
               levels_[near].name + "\"");
    index = near;
  }
  current_ = index;
}

const QualityLevel& QualitySettings::level(int index) const {
  return levels_[std::clamp(index, 0, kCount - 1)];
}

void QualitySettings::SetLevel(int index, const QualityLevel& l) {
  if (index < 0 || index >= kCount) {
    log::Error("quality level " + std::to_string(index) + " does not exist (0.." +
               std::to_string(kCount - 1) + ")");
    return;
  }
  levels_[index] = l;
  auto& s = levels_[index];
  s.renderScale = std::clamp(s.renderScale, 0.25f, 1.0f);
  s.antiAliasing = s.antiAliasing >= 4 ? 4 : (s.antiAliasing >= 2 ? 2 : 0);
  s.shadowMapSize = std::clamp(s.shadowMapSize, 256, 4096);
  s.shadowInterval = std::clamp(s.shadowInterval, 1, 8);
  if (s.shadows) s.perPixelLighting = true;
}

std::vector<std::string> QualitySettings::names() const {
  std::vector<std::string> out;
  out.reserve(levels_.size());
  for (auto& l : levels_) out.push_back(l.name);
  return out;
}

}  // namespace kb
