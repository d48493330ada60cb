#pragma once
// How many traffic cars drive the city: `--traffic N` first, then the settings file's
// "trafficDensity", else the graphics quality level's share (none at the lowest level).

namespace kb {
struct AppOptions;
struct GameSettings;
}  // namespace kb

namespace kb::content {

/// The most cars the city holds.
inline constexpr int kMaxTraffic = 60;

/// Cars for a quality level 0..5.
int TrafficForQuality(int level);
/// Cars for this run; options and settings may be absent (unit tests).
int TrafficDensity(const AppOptions* options, const GameSettings* settings, int qualityLevel);

}  // namespace kb::content
