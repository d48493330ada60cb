// A whole headless run: options in, scenes registered, frames run, report out.
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/input/input_state.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace kb {
namespace {

namespace fs = std::filesystem;

// Runs whole Application instances headless against the scenes registered below and judges each by
// what it leaves behind: the status from Run, the JSON report, the stored settings and the
// captured log lines. The behaviours and the menu's Play button record what happened as integers
// in prefs, which is how a test sees the game's activity from outside. The fixture supplies a
// temporary directory and a ready set of options; a test changes those first, then constructs the
// Application, calls Start with a register function, and calls Run. Where the report or the store
// is read back, the Application has already been destroyed by its inner block or loop body.
class Coins : public Behaviour {
  KB_BEHAVIOUR(Coins)
 public:
  void Start() override { prefs().SetInt("TotalCoins", prefs().GetInt("TotalCoins") + 2); }
  void Update() override {
    if (input().GetKeyDown("Space")) prefs().SetInt("Jumps", prefs().GetInt("Jumps") + 1);
  }
};

// Leaves a key that is not valid UTF-8 in the store, and one more change as the run ends.
class OddKey : public Behaviour {
  KB_BEHAVIOUR(OddKey)
 public:
  void Start() override { prefs().SetInt("Car\xff\xfe", 7); }
  void OnDestroy() override { prefs().SetInt("SavedAtExit", 1); }
};

void Register(Engine& e) {
  e.RegisterScene("First", 0, [](SceneBuilder& b) {
    b.Step("coins", [&b] { b.engine().CreateObject("Coins").AddComponent<Coins>(); });
  });
  e.RegisterScene("Odd", 2, [](SceneBuilder& b) {
    b.Step("odd", [&b] { b.engine().CreateObject("Odd").AddComponent<OddKey>(); });
  });
  e.RegisterScene("Second", 1,
                  [](SceneBuilder& b) { b.Step("empty", [&b] { b.engine().CreateObject("S"); }); });
}

// A menu with a Play button that opens a full-screen video advert over everything.
void RegisterMenu(Engine& e) {
  e.RegisterScene("Menu", 0, [](SceneBuilder& b) {
    b.Step("ui", [&b] {
      Engine& e = b.engine();
      e.CreateObject("EventSystem").AddComponent<EventSystem>();
      auto canvas = [&](const char* name, int order) -> GameObject& {
        GameObject& c = e.CreateObject(name);
        c.AddComponent<RectTransform>();
        c.AddComponent<Canvas>().sortingOrder = order;
        return c;
      };
      auto image = [&](const char* name, GameObject& parent, Vector2 size) -> GameObject& {
        GameObject& o = e.CreateObject(name, &parent.transform());
        o.AddComponent<RectTransform>().SetAnchored({0.5f, 0.5f}, {}, size);
        o.AddComponent<Image>();
        return o;
      };
      GameObject& menu = image("Menu", canvas("Canvas", 0), {800, 600});
      // Sorting order 10 puts this canvas above the menu's 0, and the picture is larger than the
      // menu, so once it is active a click aimed at Play lands here instead.
      GameObject& video = image("Video", canvas("Adverts", 10), {1920, 1080});
      // Starts hidden so that the first scripted click can still reach Play; the listener below
      // shows it.
      video.SetActive(false);
      // The listener runs long after this step has returned, so it holds the engine by reference
      // and the advert through a Ref that it tests before use.
      image("Play", menu, {200, 80})
          .AddComponent<Button>()
          .onClick.AddPersistentListener([&e, v = Ref<GameObject>(&video)] {
            e.services().prefs->SetInt("Plays", e.services().prefs->GetInt("Plays") + 1);
            if (v) v->SetActive(true);
          });
    });
  });
}

struct Run : ::testing::Test {
  Run() {
    options.prefsPath = (dir / "prefs.sqlite3").string();
    options.settingsPath = (dir / "settings.json").string();
    options.reportPath = (dir / "report.json").string();
    options.scene = "First";
    options.quiet = true;
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  nlohmann::json Report() {
    std::ifstream in(dir / "report.json");
    // A missing or empty report makes parse throw, which fails the calling test.
    return nlohmann::json::parse(in);
  }
  // Must stay declared before dir, whose initialiser asks it for the path; both are ready before
  // the constructor body builds the option paths.
  kb::test::TempDir temp;
  fs::path dir = temp.path();
  AppOptions options;
};

TEST_F(Run, ScriptedKeysReachTheGameAndQuitEndsTheRun) {
  options.inputPath = Write("play.txt", "0.1 key-tap Space\n0.3 key-tap Space\n0.5 quit\n");
  // Only a backstop: the script's quit at 0.5 s should end the run long before this.
  options.seconds = 10;
  {
    Application app(options);
    ASSERT_TRUE(app.Start(Register));
    EXPECT_EQ(app.Run(), 0);
    // At about 60 frames a second, quit at 0.5 s comes near frame 30, while running out the 10 s
    // would take some 600 frames.
    EXPECT_LT(app.frames(), 40);
  }
  auto r = Report();
  EXPECT_EQ(r["scene"], "First");
  EXPECT_EQ(r["prefs"]["Jumps"], 2);
  EXPECT_EQ(r["prefs"]["TotalCoins"], 2);
  EXPECT_EQ(r["errors"], 0);
}

TEST_F(Run, AScriptLineThatCannotBeCarriedOutFailsTheRunWithStatus3) {
  // The second click lands on the advert; the third names nothing; the last line never runs.
  options.scene = "Menu";
  options.inputPath = Write("play.txt",
                            "0.1 click Canvas/Menu/Play\n0.3 click Canvas/Menu/Play\n"
                            "0.4 click Canvas/Menu/Shop\n0.5 wait-scene Garage\n");
  options.seconds = 1;
  test::LogCapture log;
  int status;
  {
    Application app(options);
    ASSERT_TRUE(app.Start(RegisterMenu));
    status = app.Run();
  }
  EXPECT_EQ(status, 3);
  // Only the first click reached the button's listener; a second one getting through the advert
  // would make this 2.
  EXPECT_EQ(Report()["prefs"]["Plays"], 1);
  const std::string file = options.inputPath;
  // Each message starts with the script's path and a line number counted from 1, in script order.
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            file + ":2: click Canvas/Menu/Play: covered by Adverts/Video",
                            file + ":3: click Canvas/Menu/Shop: no active object at this path",
                            file + ":4: the run ended before this line ran (still waiting for "
                                   "scene \"Garage\")"}));
}

TEST_F(Run, StoredSettingsCarryOverToTheNextRun) {
  options.frames = 3;
  for (int run = 0; run < 2; ++run) {
    Application app(options);
    ASSERT_TRUE(app.Start(Register));
    app.Run();
  }
  // Start adds 2 to whatever is stored, so two runs on the same file give 0 + 2 + 2 = 4; a run
  // that began afresh would report 2.
  EXPECT_EQ(Report()["prefs"]["TotalCoins"], 4);
  // Opens the store itself, since the report alone would not prove that the value reached the
  // disk.
  EXPECT_EQ(Prefs::Open(options.prefsPath)->GetInt("TotalCoins"), 4);
}

TEST_F(Run, AKeyThatIsNotTextStillGivesAReportAndLosesNothing) {
  options.scene = "Odd";
  options.frames = 3;
  {
    Application app(options);
    ASSERT_TRUE(app.Start(Register));
    EXPECT_EQ(app.Run(), 0);
  }
  auto r = Report();
  // JSON text must be UTF-8, so each of the two bad bytes shows up in the report as the
  // replacement character U+FFFD, bytes EF BF BD.
  EXPECT_EQ(r["prefs"]["Car\xef\xbf\xbd\xef\xbf\xbd"], 7) << r.dump();
  auto stored = Prefs::Open(options.prefsPath);
  // The store keeps the key's original bytes; the replacement is made for the report only.
  EXPECT_EQ(stored->GetInt("Car\xff\xfe"), 7);
  EXPECT_EQ(stored->GetInt("SavedAtExit"), 1);
}

TEST_F(Run, SecondsStopAtTheFrameThatReachesThem) {
  // Frames this long put the run time where a float's steps are a whole second: 9 frames
  // make 9000006.75 s, which a float rounds up to the 9000007 asked for.
  options.frameTime = 1000000.75;
  options.seconds = 9000007;
  options.quiet = true;
  Application app(options);
  ASSERT_TRUE(app.Start(Register));
  app.Run();
  // Summed in double, 9 frames give 9000006.75, still short of 9000007, so a tenth is needed; a
  // float total would stop at 9.
  EXPECT_EQ(app.frames(), 10);
}

TEST_F(Run, TheReportMeasuresTheFramesAfterStatsFromAndTakesPrefsFromTheCommandLine) {
  options.frames = 30;
  options.statsFrom = 0.25;  // about the last half of the frames
  // The flag selects which of the two values counts: false takes the integer 40, true takes the
  // float 0.5.
  options.prefs = {{"TotalCoins", false, 40, 0}, {"Volume", true, 0, 0.5f}};
  {
    Application app(options);
    ASSERT_TRUE(app.Start(Register));
    app.Run();
  }
  auto r = Report();
  // With 1/60 s a frame, 0.25 s is reached at frame 15, leaving about 15 of the 30; the tolerance
  // of 1 covers the frame on the boundary.
  EXPECT_NEAR(r["frame_ms"]["frames"].get<double>(), 15, 1);
  EXPECT_GT(r["frame_ms"]["median"].get<double>(), 0.0);
  EXPECT_GE(r["frame_ms"]["max"].get<double>(), r["frame_ms"]["p99"].get<double>());
  EXPECT_EQ(r["renderer"], "headless");
  EXPECT_EQ(r["prefs"]["TotalCoins"], 42);  // written before the scene's own +2
  EXPECT_EQ(r["prefs"]["Volume"], 0.5);
}

TEST_F(Run, BadInputScriptOrSceneStopsBeforeTheGameStarts) {
  // The first line is valid and the second has no number for its time, so one bad line is enough
  // to refuse the whole script.
  options.inputPath = Write("bad.txt", "0.1 key-tap Space\nsoon quit\n");
  {
    Application app(options);
    EXPECT_FALSE(app.Start(Register));
  }
  // Without the script, the unknown scene is the only reason left for Start to fail.
  options.inputPath.clear();
  options.scene = "Nowhere";
  Application app(options);
  EXPECT_FALSE(app.Start(Register));
}

}  // namespace
}  // namespace kb
