#pragma once
// The JSON the game writes at exit with --report: the final scene, time, stored settings,
// the UI panels on screen and the number of error lines logged.
//
//   {"scene": "MainMenu", "frames": 240, "game_time": 4.0, "time_scale": 1,
//    "prefs": {"TotalCoins": 500}, "panels": ["LoadingCanvas/LoadingScreen"], "errors": 0}

#include <map>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace kb {

struct RunReport {
  std::string scene;
  long long frames = 0;
  double gameTime = 0;
  float timeScale = 1;
  std::map<std::string, Prefs::Value> prefs;
  std::vector<std::string> panels;
  int errors = 0;
};

std::string ReportJson(const RunReport& r);
/// Writes the report; false (and one error line) when the file cannot be written.
bool WriteReportFile(const std::string& path, const RunReport& r);

}  // namespace kb
