#include "platform/render/quality_settings.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace kb {

QualitySettings::QualitySettings() {
  //          name         scale  AA  per pixel shadows  map   reach  draw distance
  levels_ = {{"Very Low", 0.6f, 0, false, false, 512, 40.0f, 220.0f},
             {"Low", 0.8f, 0, false, false, 1024, 50.0f, 300.0f},
             {"Medium", 1.0f, 0, false, false, 1024, 60.0f, 400.0f},
             {"High", 1.0f, 2, true, true, 1024, 60.0f, 550.0f},
             {"Very High", 1.0f, 4, true, true, 2048, 80.0f, 700.0f},
             {"Ultra", 1.0f, 4, true, true, 2048, 120.0f, 900.0f}};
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
  if (s.shadows) s.perPixelLighting = true;
}

std::vector<std::string> QualitySettings::names() const {
  std::vector<std::string> out;
  for (auto& l : levels_) out.push_back(l.name);
  return out;
}

}  // namespace kb
