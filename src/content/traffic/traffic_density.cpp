/*
 * Settles the car count by falling through three sources, clamping whichever one answers.
 */
#include "content/traffic/traffic_density.h"

#include <algorithm>

#include "platform/app/app_options.h"
#include "platform/config/game_settings.h"

namespace kb::content {

int TrafficForQuality(int level) {
  static constexpr int kByLevel[] = {0, 8, 14, 20, 26, 30};
  return kByLevel[std::clamp(level, 0, 5)];
}

int TrafficDensity(const AppOptions* options, const GameSettings* settings, int qualityLevel) {
  if (options && options->traffic) return std::clamp(*options->traffic, 0, kMaxTraffic);
  // A negative setting counts as unset and falls through to the quality level; 0 is a real choice
  // of no cars.
  if (settings && settings->trafficDensity >= 0)
    return std::clamp(settings->trafficDensity, 0, kMaxTraffic);
  return TrafficForQuality(qualityLevel);
}

}  // namespace kb::content
