/*
 * Takes the first source that gives a number and clamps the result.
 */
#include "content/pedestrians/pedestrian_density.h"

#include <algorithm>

#include "platform/app/app_options.h"
#include "platform/config/game_settings.h"

namespace kb::content {

int PedestriansForQuality(int level) {
  // Very Low, Low, Medium, High, Very High, Ultra.
  static constexpr int kByLevel[] = {0, 0, 16, 24, 32, 40};
  // A level outside the table uses the nearest end: 7 reads as 5 and gives 40.
  return kByLevel[std::clamp(level, 0, 5)];
}

int PedestrianDensity(const AppOptions* options, const GameSettings* settings, int qualityLevel) {
  if (options && options->pedestrians) return std::clamp(*options->pedestrians, 0, kMaxPedestrians);
  // A negative setting counts as unset; 0 is a real choice, and 200 becomes 80.
  if (settings && settings->pedestrianDensity >= 0)
    return std::clamp(settings->pedestrianDensity, 0, kMaxPedestrians);
  return PedestriansForQuality(qualityLevel);
}

}  // namespace kb::content
