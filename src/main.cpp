// Kerbside: parses the command line, registers the game's scenes and runs the game.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "content/assets.h"
#include "content/scenes.h"
#include "game/core/GameConstants.h"
#include "game/vehicle/FreeDriveJobs.h"
#include "platform/app/app_options.h"
#include "platform/app/application.h"
#include "platform/runtime/data_dir.h"

namespace {

bool OnKitTrack(const kb::AppOptions& o) {
  return o.scene == kb::content::kKitDemoScene;
}

// The unattended demo: career level 1 driven by the autopilot, on stored settings that live
// only in memory, so the player's own progress is never touched. Started on the kit's test
// track, a lap of it instead: away up the straight, through every camera, onto the skid
// pad and onto the brake.
void MakeDemo(kb::AppOptions& o) {
  o.memoryPrefs = true;
  if (OnKitTrack(o)) {
    if (o.inputPath.empty() && o.inputText.empty())
      o.inputText =
          "0.0 wait-scene KitDemo\n0.5 key-down Up\n3.0 key-tap C\n5.0 key-tap C\n"
          "6.0 key-down Right\n8.0 key-up Right\n9.0 key-tap C\n11.0 key-up Up\n"
          "11.2 key-down Space\n";
    if (!o.seconds && !o.frames) o.seconds = 14.0;
    return;
  }
  o.autopilot = true;
  if (o.scene == "Splash") o.scene = "Gameplay";
  if (o.inputPath.empty() && o.inputText.empty())
    o.inputText =
        "0.0 wait-scene Gameplay\n0.5 click GameplayCanvas/ObjectivePanel/Card/OKButton\n";
  if (!o.seconds && !o.frames) o.seconds = 90.0;
}

void PrintDemoResult(const kb::AppOptions& o, const kb::RunReport& r) {
  if (OnKitTrack(o)) {
    std::printf("Demo: the kit car's test track, %.1f s of game time, %d error lines\n", r.gameTime,
                r.errors);
    return;
  }
  auto shown = [&](const char* panel) {
    return std::find(r.panels.begin(), r.panels.end(), panel) != r.panels.end();
  };
  const char* outcome = shown("GameplayCanvas/CompletePanel") ? "level complete"
                        : shown("GameplayCanvas/TimeUpPanel") ? "time up"
                        : shown("GameplayCanvas/FailedPanel") ? "level failed"
                                                              : "still driving";
  int coins = 0;
  if (auto it = r.prefs.find("TotalCoins");
      it != r.prefs.end() && std::holds_alternative<int>(it->second))
    coins = std::get<int>(it->second);
  std::printf(
      "Demo: career level 1 on the autopilot, %.1f s of game time: %s, %d coins, %d error lines\n",
      r.gameTime, outcome, coins, r.errors);
}

// --job: "list" prints the jobs; a name sends the autopilot to that job in free drive.
// Returns the exit code when the run must not go on.
std::optional<int> CheckJob(kb::AppOptions& o) {
  if (o.job.empty()) return std::nullopt;
  const auto& names = kb::game::FreeDriveJobs::Names();
  if (o.job == "list") {
    for (const std::string& n : names) std::printf("%s\n", n.c_str());
    return 0;
  }
  if (!kb::game::FreeDriveJobs::Known(o.job)) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "kerbside: --job: no job \"%s\" (the jobs: %s; --job list)\n",
                 o.job.c_str(), all.c_str());
    return 2;
  }
  if (!o.autopilot) {
    std::fprintf(stderr, "kerbside: --job %s sends the autopilot; add --autopilot\n",
                 o.job.c_str());
    return 2;
  }
  return std::nullopt;
}

// The game cannot be played without its level table and fonts: a program copied away from
// its share/kerbside folder says so in one line instead of starting a scene with no levels.
std::optional<int> CheckDataFolder() {
  std::error_code ec;
  if (std::filesystem::is_regular_file(kb::DataFile("data/levels.json"), ec)) return std::nullopt;
  std::fprintf(stderr,
               "kerbside: the game's files are not in %s (no data/levels.json there); install "
               "the game with its share/kerbside folder, or set KERBSIDE_DATA_DIR to the folder "
               "that holds data/ and fonts/\n",
               kb::DataDir().c_str());
  return 2;
}

int RunGame(int argc, char** argv) {
  kb::AppOptions options;
  kb::ParseOutcome parsed = kb::ParseOptions(argc, argv, options);
  if (!parsed.run) return parsed.exitCode;
  if (auto code = CheckJob(options)) return *code;
  if (auto code = CheckDataFolder()) return *code;
  if (options.demo) MakeDemo(options);
  kb::content::Assets assets;
  kb::Application app(options);
  if (!app.Start([&](kb::Engine& e) { kb::content::RegisterScenes(e, assets); })) return 2;
  // A job is taken in free drive: as the main menu's free-drive button does, before the
  // driving scene sets itself up.
  if (!options.job.empty())
    app.engine().services().prefs->SetInt(kb::game::GameConstants::isFreeMode, 1);
  int code = app.Run();
  if (options.demo) PrintDemoResult(options, app.summary());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever gets past the engine's own guards still ends the game with one line and a
  // status of its own, and the stored settings are closed on the way out, not cut off.
  try {
    return RunGame(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kerbside: stopped: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kerbside: stopped by an unknown error\n");
  }
  return 1;
}
