/*
 * Turns the command line into an AppOptions. Options that need no conversion are bound straight to
 * its fields; the others land in locals and are checked and copied over after the parse. The small
 * text parsers for sizes, screenshots and stored settings accept a number only if it uses up its
 * whole part of the text. The outcome tells the caller whether to run or to exit at once, and with
 * which code.
 */
#include "platform/app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace kb {

namespace {
// Kept by hand and printed after errors; --help prints the text the parser library builds from the
// options below, so a new option belongs in both places.
constexpr const char* kUsage =
    "usage: kerbside [--backend headless|offscreen|window] [--scene NAME] "
    "[--seconds S | --frames N] [--prefs FILE] [--settings FILE] [--input FILE] [--record FILE] "
    "[--replay FILE] [--seed N] [--screenshot T:FILE] [--report FILE] [--frame-time S] "
    "[--size WxH] [--fullscreen | --windowed] [--no-vsync] [--no-adaptive-resolution] "
    "[--fps-cap N] [--pref KEY=VALUE] [--stats-from S] [--autopilot] [--job NAME] [--traffic N] "
    "[--pedestrians N] [--demo] [--quiet] [--version] (see --help)";

// For "1280x720" the x is at 4, and the two conversions must use 4 and 3 characters. "1280x720p"
// fails because only 3 of the last 4 are used. The conversions throw on text without a number or
// on overflow, which also counts as a bad size.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t a = 0, b = 0;
    w = std::stoi(s.substr(0, x), &a);
    h = std::stoi(s.substr(x + 1), &b);
    return a == x && b == s.size() - x - 1 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
  } catch (...) {
    return false;
  }
}

// Splits at the first colon, so the file name may hold more of them: "2.5:a:b.png" is time 2.5 and
// file "a:b.png". An empty time or file is refused.
bool ParseScreenshot(const std::string& s, ScreenshotRequest& out) {
  auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= s.size()) return false;
  try {
    size_t used = 0;
    out.time = std::stod(s.substr(0, colon), &used);
    if (used != colon || out.time < 0) return false;
  } catch (...) {
    return false;
  }
  out.file = s.substr(colon + 1);
  return true;
}
/// KEY=VALUE: an integer, or a float when the value has a point or an exponent.
bool ParsePref(const std::string& s, PrefSetting& out) {
  // The first equals sign ends the key; neither side may be empty.
  auto eq = s.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 >= s.size()) return false;
  out.key = s.substr(0, eq);
  const std::string v = s.substr(eq + 1);
  try {
    size_t used = 0;
    if (v.find_first_of(".eE") != std::string::npos) {
      out.isFloat = true;
      out.floatValue = std::stof(v, &used);
    } else {
      out.intValue = std::stoi(v, &used);
    }
    // Refuses trailing text: "3x" converts to 3 but uses 1 of 2 characters.
    return used == v.size();
  } catch (...) {
    return false;
  }
}
}  // namespace

ParseOutcome ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Kerbside: a driving game of checkpoints, parking jobs and car chases.", "kerbside"};
  app.add_option("--backend", o.backend,
                 "headless (no window), offscreen (GL, no display) or window")
      ->check(CLI::IsMember({"headless", "offscreen", "window"}));
  app.add_option("--scene", o.scene, "start in this scene instead of \"Splash\"");
  // Bound to plain locals and copied into the optional fields only when given, so that a given 0
  // differs from no limit at all.
  double seconds = 0;
  long long frames = 0;
  auto* secOpt = app.add_option("--seconds", seconds, "stop after this many seconds of run time")
                     ->check(CLI::Range(0.0, 1e9));
  auto* frameOpt = app.add_option("--frames", frames, "stop after this many frames")
                       ->check(CLI::Range(0LL, 1000000000000LL));
  // Giving both limits is a parse error.
  secOpt->excludes(frameOpt);
  app.add_option("--prefs", o.prefsPath, "stored settings file (default: the user's data folder)");
  app.add_option("--settings", o.settingsPath, "settings file (default: the user's config folder)");
  app.add_option("--input", o.inputPath, "input script to play")->check(CLI::ExistingFile);
  app.add_option("--record", o.recordPath, "write every frame's input to this file");
  app.add_option("--replay", o.replayPath, "play back a recorded input file")
      ->check(CLI::ExistingFile);
  unsigned long long seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "seed of the random numbers");
  app.add_option("--report", o.reportPath, "write the final state as JSON to this file");
  app.add_option("--frame-time", o.frameTime, "seconds each headless frame advances")
      ->check(CLI::Range(1e-4, 1.0));
  std::vector<std::string> shots;
  app.add_option("--screenshot", shots, "write a PNG of the frame at game time T (repeatable)");
  std::string size;
  app.add_option("--size", size, "window size in pixels, WxH (default 1280x720)");
  // The value itself is not read: a window is already the default, and the flag serves to refuse a
  // mix with --fullscreen.
  bool windowed = false;
  auto* fs = app.add_flag("--fullscreen", o.fullscreen, "fill the screen");
  app.add_flag("--windowed", windowed, "a window (the default)")->excludes(fs);
  // The flag sets a negative, which is turned round into o.vsync after the parse.
  bool noVsync = false;
  app.add_flag("--no-vsync", noVsync, "do not wait for the display's refresh");
  bool noAdaptive = false;
  app.add_flag("--no-adaptive-resolution", noAdaptive,
               "draw the 3D scene at the quality level's resolution, whatever the frame time");
  app.add_option(
         "--fps-cap", o.fpsCap,
         "frames per second at most in the window (default: the display's refresh; 0: no cap)")
      ->check(CLI::Range(0, 1000));
  std::vector<std::string> prefs;
  app.add_option("--pref", prefs,
                 "write a stored setting before the run, KEY=VALUE (an integer, or a float with "
                 "a point; repeatable)");
  app.add_option("--stats-from", o.statsFrom,
                 "leave the frames before this many game seconds out of the report's frame "
                 "figures")
      ->check(CLI::Range(0.0, 1e9));
  app.add_flag("--autopilot", o.autopilot, "drive the player's car to the current objective");
  app.add_option("--job", o.job,
                 "free drive on the autopilot, sent to this job (\"list\" names them)");
  int traffic = 0;
  auto* trafficOpt = app.add_option("--traffic", traffic,
                                    "traffic cars in the city (0 to 60), whatever the quality")
                         ->check(CLI::Range(0, 60));
  int pedestrians = 0;
  auto* pedestriansOpt =
      app.add_option("--pedestrians", pedestrians,
                     "pedestrians on the city's pavements (0 to 80), whatever the quality")
          ->check(CLI::Range(0, 80));
  app.add_flag("--demo", o.demo, "a short unattended run");
  app.add_flag("--quiet", o.quiet, "hide info lines of the log");
  app.set_version_flag("--version", std::string("kerbside ") + KB_VERSION,
                       "print the version and exit");

  // Must come before the parse, so that an explicit --backend overrides the choice made here. A
  // variable that is set but empty counts as no display.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display && *display) || (wayland && *wayland)) o.backend = "window";
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", app.help().c_str());
    return {false, 0};
  } catch (const CLI::CallForVersion& v) {
    std::printf("%s\n", v.what());
    return {false, 0};
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "kerbside: %s\n%s\n", e.what(), kUsage);
    return {false, 2};
  }
  // An absent --size leaves the width and height already in o.
  if (!size.empty() && !ParseSize(size, o.width, o.height)) {
    std::fprintf(stderr, "kerbside: --size wants WxH in pixels (64 to 16384), not \"%s\"\n%s\n",
                 size.c_str(), kUsage);
    return {false, 2};
  }
  o.vsync = !noVsync;
  o.adaptiveResolution = !noAdaptive;
  // An option tests true when it was on the command line. "--frames 0" therefore stores 0, and the
  // application stops before its first frame, while leaving it out sets no limit.
  if (*secOpt) o.seconds = seconds;
  if (*frameOpt) o.frames = frames;
  if (*seedOpt) o.seed = seed;
  if (*trafficOpt) o.traffic = traffic;
  if (*pedestriansOpt) o.pedestrians = pedestrians;
  // The first bad entry ends the parse with code 2. Entries before it are already in o, so the
  // caller must look at the outcome before using the options.
  for (auto& s : shots) {
    ScreenshotRequest r;
    if (!ParseScreenshot(s, r)) {
      std::fprintf(stderr,
                   "kerbside: --screenshot wants T:FILE (game seconds, a file), not \"%s\"\n%s\n",
                   s.c_str(), kUsage);
      return {false, 2};
    }
    o.screenshots.push_back(r);
  }
  // Kept in command-line order, which is the order the application writes them in.
  for (auto& s : prefs) {
    PrefSetting p;
    if (!ParsePref(s, p)) {
      std::fprintf(stderr,
                   "kerbside: --pref wants KEY=VALUE (a number: 3 or 0.5), not \"%s\"\n%s\n",
                   s.c_str(), kUsage);
      return {false, 2};
    }
    o.prefs.push_back(p);
  }
  // The default outcome: run, with exit code 0.
  return {};
}

}  // namespace kb
