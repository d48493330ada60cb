#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <vector>

namespace kb {

struct ScreenshotRequest {
  double time = 0;  ///< game seconds
  std::string file;
};

/// A stored setting given on the command line, written before the run starts.
struct PrefSetting {
  std::string key;
  bool isFloat = false;
  int intValue = 0;
  float floatValue = 0;
};

struct AppOptions {
  /// "headless" (no window, no GL), "offscreen" or "window" (the default where a display
  /// exists).
  std::string backend = "headless";
  /// Window or offscreen surface size in pixels.
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  /// The 3D scene's resolution follows the frame time (held at full in --screenshot runs).
  bool adaptiveResolution = true;
  /// Frames per second at most in the window: 0 lifts every cap; below 0 (the default)
  /// caps at the display's refresh (60 when unknown) whenever vsync does not hold it.
  int fpsCap = -1;
  /// The scene to start in.
  std::string scene = "Splash";
  /// Stop after this much run time (unscaled seconds) or this many frames; none: run on.
  std::optional<double> seconds;
  std::optional<long long> frames;
  /// Stored settings file; empty: the user's data folder.
  std::string prefsPath;
  /// Settings file; empty: the user's config folder.
  std::string settingsPath;
  std::string inputPath;
  /// An input script given as text (used when inputPath is empty; the demo's).
  std::string inputText;
  /// Keep the stored settings in memory only (the demo must not touch the player's progress).
  bool memoryPrefs = false;
  std::string recordPath;
  std::string replayPath;
  std::optional<unsigned long long> seed;
  std::string reportPath;
  /// Seconds each headless frame advances.
  double frameTime = 1.0 / 60.0;
  std::vector<ScreenshotRequest> screenshots;
  /// A driver that steers the player's car to the current objective (tests, demos).
  bool autopilot = false;
  /// The free-drive job the autopilot takes (the game checks the name); empty: the nearest.
  std::string job;
  /// Traffic cars in the city, whatever the quality level (--traffic N, 0 to 60).
  std::optional<int> traffic;
  /// Pedestrians in the city, whatever the quality level (--pedestrians N, 0 to 80).
  std::optional<int> pedestrians;
  /// The short unattended run ./run.sh starts where there is no display.
  bool demo = false;
  bool quiet = false;
  /// Stored settings to write before the run starts (--pref KEY=VALUE).
  std::vector<PrefSetting> prefs;
  /// Game seconds left out of the report's frame figures (loading, the first frames).
  double statsFrom = 0;
};

struct ParseOutcome {
  bool run = true;  ///< false: exit at once with `exitCode`
  int exitCode = 0;
};

/// Parses argv into `options`. --help prints the usage (exit 0); a bad option prints one
/// error line and the usage line (exit 2).
ParseOutcome ParseOptions(int argc, char** argv, AppOptions& options);

}  // namespace kb
