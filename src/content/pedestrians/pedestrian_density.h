#pragma once
// How many pedestrians walk the city: `--pedestrians N` first, then the settings file's
// "pedestrianDensity", else the graphics quality level's share (none below Medium).

namespace kb {
struct AppOptions;
struct GameSettings;
}  // namespace kb

namespace kb::content {

/// The most pedestrians the city holds.
inline constexpr int kMaxPedestrians = 80;

/// Pedestrians for a quality level 0..5.
int PedestriansForQuality(int level);
/// Pedestrians for this run; options and settings may be absent (unit tests).
int PedestrianDensity(const AppOptions* options, const GameSettings* settings, int qualityLevel);

}  // namespace kb::content
