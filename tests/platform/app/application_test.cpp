// A whole headless run: options in, scenes registered, frames run, report out.
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/input/input_state.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"

namespace kb {
namespace {

namespace fs = std::filesystem;

class Coins : public Behaviour {
  KB_BEHAVIOUR(Coins)
 public:
  void Start() override { prefs().SetInt("TotalCoins", prefs().GetInt("TotalCoins") + 2); }
  void Update() override {
    if (input().GetKeyDown("Space")) prefs().SetInt("Jumps", prefs().GetInt("Jumps") + 1);
  }
};

void Register(Engine& e) {
  e.RegisterScene("First", 0, [](SceneBuilder& b) {
    b.Step("coins", [&b] { b.engine().CreateObject("Coins").AddComponent<Coins>(); });
  });
  e.RegisterScene("Second", 1,
                  [](SceneBuilder& b) { b.Step("empty", [&b] { b.engine().CreateObject("S"); }); });
}

struct Run : ::testing::Test {
  Run() {
    dir = fs::temp_directory_path() /
          ("kerbside-app-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    options.prefsPath = (dir / "prefs.sqlite3").string();
    options.settingsPath = (dir / "settings.json").string();
    options.reportPath = (dir / "report.json").string();
    options.scene = "First";
    options.quiet = true;
  }
  ~Run() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  nlohmann::json Report() {
    std::ifstream in(dir / "report.json");
    return nlohmann::json::parse(in);
  }
  fs::path dir;
  AppOptions options;
};

TEST_F(Run, ScriptedKeysReachTheGameAndQuitEndsTheRun) {
  options.inputPath = Write("play.txt", "0.1 key-tap Space\n0.3 key-tap Space\n0.5 quit\n");
  options.seconds = 10;
  {
    Application app(options);
    ASSERT_TRUE(app.Start(Register));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_LT(app.frames(), 40);
  }
  auto r = Report();
  EXPECT_EQ(r["scene"], "First");
  EXPECT_EQ(r["prefs"]["Jumps"], 2);
  EXPECT_EQ(r["prefs"]["TotalCoins"], 2);
  EXPECT_EQ(r["errors"], 0);
}

TEST_F(Run, StoredSettingsCarryOverToTheNextRun) {
  options.frames = 3;
  for (int run = 0; run < 2; ++run) {
    Application app(options);
    ASSERT_TRUE(app.Start(Register));
    app.Run();
  }
  EXPECT_EQ(Report()["prefs"]["TotalCoins"], 4);
  EXPECT_EQ(Prefs::Open(options.prefsPath)->GetInt("TotalCoins"), 4);
}

TEST_F(Run, BadInputScriptOrSceneStopsBeforeTheGameStarts) {
  options.inputPath = Write("bad.txt", "0.1 key-tap Space\nsoon quit\n");
  {
    Application app(options);
    EXPECT_FALSE(app.Start(Register));
  }
  options.inputPath.clear();
  options.scene = "Nowhere";
  Application app(options);
  EXPECT_FALSE(app.Start(Register));
}

}  // namespace
}  // namespace kb
