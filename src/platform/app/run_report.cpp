#include "platform/app/run_report.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/math/math.h"
#include "platform/runtime/log.h"

namespace kb {

namespace {
// Floats as the shortest decimal that reads back as the same float (0.1f -> 0.1).
double Shortest(float v) {
  return std::stod(FloatToString(v));
}
}  // namespace

std::string ReportJson(const RunReport& r) {
  nlohmann::ordered_json j;
  j["scene"] = r.scene;
  j["frames"] = r.frames;
  j["game_time"] = Shortest(static_cast<float>(r.gameTime));
  j["time_scale"] = Shortest(r.timeScale);
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (auto& [k, v] : r.prefs) {
    if (std::holds_alternative<int>(v))
      prefs[k] = std::get<int>(v);
    else
      prefs[k] = Shortest(std::get<float>(v));
  }
  j["prefs"] = prefs;
  j["panels"] = r.panels;
  j["errors"] = r.errors;
  if (r.car) {
    nlohmann::ordered_json car;
    const Vector3& p = r.car->position;
    car["position"] = {Shortest(p.x), Shortest(p.y), Shortest(p.z)};
    car["speed_kmh"] = Shortest(r.car->speedKmh);
    car["sounds"] = r.car->sounds;
    j["car"] = car;
  } else {
    j["car"] = nullptr;
  }
  if (!r.renderer.empty()) j["renderer"] = r.renderer;
  const FrameFigures& f = r.frameFigures;
  // Milliseconds to the microsecond.
  auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  j["frame_ms"] = {
      {"frames", f.frames}, {"median", ms(f.medianMs)}, {"p99", ms(f.p99Ms)}, {"max", ms(f.maxMs)}};
  j["cpu_ms_per_frame"] = ms(f.cpuMsPerFrame);
  j["render_scale"] = Shortest(f.renderScale);
  const DrawSplit& b = f.busiestDraws;
  j["draw_calls"] = {
      {"median", f.medianDrawCalls},
      {"max", f.maxDrawCalls},
      {"busiest_frame", {{"scene", b.scene}, {"shadow", b.shadow}, {"sky", b.sky}, {"ui", b.ui}}}};
  j["triangles"] = {{"median", f.medianTriangles}, {"max", f.maxTriangles}};
  // Stored keys are any bytes; those that are not UTF-8 are written with U+FFFD in their place.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool WriteReportFile(const std::string& path, const RunReport& r) {
  std::string text;
  try {
    text = ReportJson(r);
  } catch (const std::exception& e) {
    // A report never ends the game; the run's state is already saved.
    log::Error("--report: cannot write " + path + " (" + e.what() + ")");
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (out) out.close();  // a full disk shows only when the last bytes go out
  if (!out) {
    log::Error("--report: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace kb
