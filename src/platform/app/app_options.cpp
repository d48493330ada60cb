#include "platform/app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace kb {

namespace {
constexpr const char* kUsage =
    "usage: kerbside [--backend headless|offscreen|window] [--scene NAME] [--seconds S | --frames N] "
    "[--prefs FILE] [--settings FILE] [--input FILE] [--record FILE] [--replay FILE] [--seed N] "
    "[--screenshot T:FILE] [--report FILE] [--frame-time S] (see --help)";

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
}  // namespace

ParseOutcome ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Kerbside: a driving game of checkpoints, parking jobs and car chases.", "kerbside"};
  app.add_option("--backend", o.backend, "headless (no window), offscreen (GL, no display) or window")
      ->check(CLI::IsMember({"headless", "offscreen", "window"}));
  app.add_option("--scene", o.scene, "start in this scene instead of \"Splash\"");
  double seconds = 0;
  long long frames = 0;
  auto* secOpt = app.add_option("--seconds", seconds, "stop after this many seconds of run time")
                     ->check(CLI::NonNegativeNumber);
  auto* frameOpt = app.add_option("--frames", frames, "stop after this many frames")
                       ->check(CLI::NonNegativeNumber);
  secOpt->excludes(frameOpt);
  app.add_option("--prefs", o.prefsPath, "stored settings file (default: the user's data folder)");
  app.add_option("--settings", o.settingsPath, "settings file (default: the user's config folder)");
  app.add_option("--input", o.inputPath, "input script to play")->check(CLI::ExistingFile);
  app.add_option("--record", o.recordPath, "write every frame's input to this file");
  app.add_option("--replay", o.replayPath, "play back a recorded input file")->check(CLI::ExistingFile);
  unsigned long long seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "seed of the random numbers");
  app.add_option("--report", o.reportPath, "write the final state as JSON to this file");
  app.add_option("--frame-time", o.frameTime, "seconds each headless frame advances")
      ->check(CLI::Range(1e-4, 1.0));
  std::vector<std::string> shots;
  app.add_option("--screenshot", shots, "write a PNG of the frame at game time T (repeatable)");
  app.add_flag("--demo", o.demo, "a short unattended run");
  app.add_flag("--quiet", o.quiet, "hide info lines of the log");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", app.help().c_str());
    return {false, 0};
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "kerbside: %s\n%s\n", e.what(), kUsage);
    return {false, 2};
  }
  if (*secOpt) o.seconds = seconds;
  if (*frameOpt) o.frames = frames;
  if (*seedOpt) o.seed = seed;
  for (auto& s : shots) {
    ScreenshotRequest r;
    if (!ParseScreenshot(s, r)) {
      std::fprintf(stderr, "kerbside: --screenshot wants T:FILE (game seconds, a file), not \"%s\"\n%s\n",
                   s.c_str(), kUsage);
      return {false, 2};
    }
    o.screenshots.push_back(r);
  }
  return {};
}

}  // namespace kb
