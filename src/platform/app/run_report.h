#pragma once
// The JSON the game writes at exit with --report: the final scene, time, stored settings,
// the UI panels on screen, the number of error lines logged and the player's car (null
// when the scene has none).
//
//   {"scene": "MainMenu", "frames": 240, "game_time": 4.0, "time_scale": 1,
//    "prefs": {"TotalCoins": 500}, "panels": ["LoadingCanvas/LoadingScreen"], "errors": 0,
//    "car": {"position": [12.5, 0.13, -40.2], "speed_kmh": 38.4, "sounds": ["engine", "rolling"]},
//    "renderer": "gl", "frame_ms": {"frames": 230, "median": 9.1, "p99": 12.3, "max": 20.4},
//    "cpu_ms_per_frame": 14.2, "draw_calls": {"median": 46, "max": 50},
//    "triangles": {"median": 61000, "max": 64000}}

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/prefs/prefs.h"

namespace kb {

/// The player's car (the object tagged "Player") as the run left it.
struct CarReport {
  Vector3 position;
  /// Speed as the player is shown it, km/h.
  float speedKmh = 0;
  /// Names of the clips the car's sound sources are playing, in hierarchy order.
  std::vector<std::string> sounds;
};

/// How the frames went: times between frame starts, and what each frame drew.
/// One frame's draw calls by what they drew.
struct DrawSplit {
  int scene = 0, shadow = 0, sky = 0, ui = 0;
  int total() const { return scene + shadow + sky + ui; }
};

struct FrameFigures {
  long long frames = 0;  ///< frames measured (those before --stats-from are left out)
  double medianMs = 0, p99Ms = 0, maxMs = 0;
  int medianDrawCalls = 0, maxDrawCalls = 0;
  long long medianTriangles = 0, maxTriangles = 0;
  /// Processor time of the whole process (every thread, the GL driver's too) per measured
  /// frame: what a frame costs, whatever else the machine is doing.
  double cpuMsPerFrame = 0;
  /// The 3D scene's resolution at the end, as a share of the window's (adaptive runs move it).
  float renderScale = 1;
  DrawSplit busiestDraws{};  ///< the measured frame with the most draws, by kind
};

struct RunReport {
  std::string scene;
  long long frames = 0;
  double gameTime = 0;
  float timeScale = 1;
  std::map<std::string, Prefs::Value> prefs;
  std::vector<std::string> panels;
  int errors = 0;
  std::optional<CarReport> car;
  std::string renderer;  ///< "headless", "gl" or "gles"
  FrameFigures frameFigures;
};

std::string ReportJson(const RunReport& r);
/// Writes the report; false (and one error line) when the file cannot be written.
bool WriteReportFile(const std::string& path, const RunReport& r);

}  // namespace kb
